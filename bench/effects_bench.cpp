// Whole effects at the max speed, headless and in-process: the CPU time of each, of the start to
// the first menu, and of the tour through every entry.
#include <optional>
#include <string>

#include "effects/fades/circle_fades.h"
#include "effects/fades/pixel_fade.h"
#include "effects/fades/weird_wipe.h"
#include "effects/fades/wipe_fade.h"
#include "effects/pictures/sprite_movement.h"
#include "effects/text/text_movement.h"
#include "figure_table.h"
#include "bench_platform.h"
#include "registrations.h"
#include "shell/program.h"
#include "tour.h"

namespace bench {
namespace {

// Each run gets a fresh platform, made and destroyed outside the timing; `routine` runs to its end.
std::optional<int> TimeRun(benchmark::State& state, void (*routine)(), const testing_support::TestPlatformOptions& options) {
  state.PauseTiming();
  std::optional<TestPlatform> session(std::in_place, options);
  state.ResumeTiming();
  const std::optional<int> exit = session->Run(routine);
  state.PauseTiming();
  session.reset();
  state.ResumeTiming();
  return exit;
}

// An effect with graphics open, as the menu starts it.
void TimeEffect(benchmark::State& state, void (*effect)(), const char* script) {
  for (auto _ : state) {
    const std::optional<int> exit = TimeRun(state, effect, BenchOptions(script));
    if (exit) {
      state.SkipWithError(("the effect ended the program with code " + std::to_string(*exit)).c_str());
      break;
    }
  }
}

// The whole program, graphics closed, as the entry starts it.
void TimeProgram(benchmark::State& state, const char* script, int expectedExit) {
  for (auto _ : state) {
    const std::optional<int> exit = TimeRun(state, ProgramMain, BenchOptions(script, false));
    if (exit != expectedExit) {
      state.SkipWithError(("the program ended with code " + std::to_string(exit.value_or(-1))).c_str());
      break;
    }
  }
}

// The pixel fade at the max speed, per pixel it draws: its loop is three random draws, a pixel and
// a key check, each through the API, so this is the API's cost per call as the demo pays it.
// 12 s of the demo's time at its normal pace is some 570,000 pixels; they are counted from a
// traced run.
constexpr const char* PixelFadeScript = "+12000 x";

int PixelFadeAttempts() {
  TestPlatform traced({.script = PixelFadeScript, .speed = 0.0, .openGraphics = true});
  traced.Run(PixelFade);
  return static_cast<int>(testing_support::LinesStartingWith(traced.TraceLines(), "PutPixel").size());
}

void TimePixelFade(benchmark::State& state) {
  static const int attempts = PixelFadeAttempts();
  TimeEffect(state, PixelFade, PixelFadeScript);
  state.counters["items"] = attempts;
}

struct EffectCase {
  const char* name;
  const char* label;
  void (*effect)();
  const char* script;
};

constexpr EffectCase Effects[] = {
    {"effect/weird_wipe_turn", "Effect: one weird-wipe turn (4,800 lines)", WeirdWipe, "wait x"},
    {"effect/circle_fade", "Effect: circle fade", CircleFade, "wait x"},
    {"effect/bw_circle_fade", "Effect: B/W circle fade", BwCircleFade, "wait x"},
    {"effect/wipe_fade", "Effect: wipe fade (2,804 lines)", WipeFade, ""},
    {"effect/sprite_movement", "Effect: sprite movement (3,202 images)", SpriteMovement, ""},
    {"effect/text_movement", "Effect: text movement", TextMovement, "wait x"},
};

}  // namespace

void RegisterEffectBenchmarks() {
  for (const EffectCase& e : Effects) {
    Register(e.name, 1, [e](benchmark::State& state) { TimeEffect(state, e.effect, e.script); })
        ->Unit(benchmark::kMillisecond);
  }
  // An empty script: the first key read finds it used up and ends the run with code 2.
  Register("program/first_menu", 1, [](benchmark::State& state) { TimeProgram(state, "", 2); })
      ->Unit(benchmark::kMillisecond);
  Register("program/tour", 1, [](benchmark::State& state) { TimeProgram(state, TourScript, 0); })
      ->Unit(benchmark::kMillisecond);

  Register("effect/pixel_fade", 1, TimePixelFade);

  for (const EffectCase& e : Effects) AddFigure({e.label, e.name, "", {}});
  AddFigure({"Effect: pixel fade, per pixel", "effect/pixel_fade", "", {Target::Kind::AtMost, 12.0}});
  AddFigure({"Start to the first menu, in-process", "program/first_menu", "", {}});
  AddFigure({"Tour of every effect, in-process", "program/tour", "", {Target::Kind::AtMost, 30e6}});
}

}  // namespace bench
