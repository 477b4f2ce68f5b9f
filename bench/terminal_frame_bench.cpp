// The terminal front end's cost per frame, on pictures the program itself draws: the time to
// encode a frame and the bytes it writes, per output mode and terminal size. The reference is
// the present path's own pixel expansion of the same frame, measured in the same run.
#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

#include "platform/display/frame_pixels.h"
#include "platform/display/terminal/frame_encoder.h"
#include "platform/display/terminal/picture_layout.h"
#include "shell/fades_menu.h"
#include "effects/fades/circle_fades.h"
#include "effects/pictures/color_chart.h"
#include "effects/pictures/sprite_movement.h"
#include "effects/text/text_movement.h"
#include "effects/text/tiny_intro.h"
#include "support/test_platform.h"

namespace {

using namespace platform;

struct Picture {
  const char* name;
  void (*routine)();
  const char* script;  // Keys the routine reads before it returns, leaving its picture.
};

const std::vector<Picture> Pictures = {
    {"fades_menu", FadesMenu, "q"},          {"color_chart", ColorChart, "x"},
    {"tiny_intro", TinyIntro, "x"},          {"text_movement", TextMovement, "x"},
    {"sprite_movement", SpriteMovement, ""}, {"circle_fade", CircleFade, "x"},
};

const Surface& PictureOf(const Picture& picture) {
  static std::map<std::string, Surface> made;
  auto found = made.find(picture.name);
  if (found != made.end()) return found->second;
  testing_support::TestPlatform test({.script = picture.script});
  test.OpenGraphics();
  test.Run(picture.routine);
  return made.emplace(picture.name, test.Screen()).first->second;
}

struct Terminal {
  const char* name;
  TerminalSize size;
};

const std::vector<Terminal> Terminals = {
    {"80x24", {80, 24, 0, 0}},                // A default terminal that does not report pixels.
    {"200x60_at_1800x1080", {200, 60, 1800, 1080}},  // A full-HD terminal window.
};

struct Mode {
  const char* name;
  OutputMode mode;
};

const std::vector<Mode> Modes = {
    {"kitty", {PictureKind::Kitty, ColorDepth::Truecolor}},
    {"sixel", {PictureKind::Sixel, ColorDepth::Truecolor}},
    {"iterm", {PictureKind::Iterm, ColorDepth::Truecolor}},
    {"symbols_truecolor", {PictureKind::Symbols, ColorDepth::Truecolor}},
    {"symbols_256", {PictureKind::Symbols, ColorDepth::Indexed256}},
    {"symbols_16", {PictureKind::Symbols, ColorDepth::Indexed16}},
    {"halfblocks_truecolor", {PictureKind::HalfBlocks, ColorDepth::Truecolor}},
};

void EncodeFrame(benchmark::State& state, const Picture& picture, const Terminal& terminal, const Mode& mode) {
  const Surface& screen = PictureOf(picture);
  char term[] = "TERM=xterm-256color";
  char* environment[] = {term, nullptr};
  FrameEncoder encoder(mode.mode, environment);
  encoder.SetLayout(FitPicture(terminal.size, IsImageProtocol(mode.mode.picture)));
  std::string out;
  for (auto _ : state) {
    out.clear();
    encoder.Encode(screen, DefaultPalette(), out);
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes_per_frame"] = static_cast<double>(out.size());
  state.counters["bytes_per_second_at_30fps"] = static_cast<double>(out.size()) * 30;
}

void ExpandReference(benchmark::State& state, const Picture& picture) {
  const Surface& screen = PictureOf(picture);
  std::vector<std::uint32_t> pixels(screen.Size());
  for (auto _ : state) {
    ExpandFrame(screen, DefaultPalette(), pixels);
    benchmark::DoNotOptimize(pixels.data());
  }
}

const bool registered = [] {
  for (const Picture& picture : Pictures) {
    benchmark::RegisterBenchmark((std::string("reference_expand/") + picture.name).c_str(), ExpandReference, picture);
    for (const Terminal& terminal : Terminals) {
      for (const Mode& mode : Modes) {
        const std::string name = std::string("encode/") + mode.name + "/" + terminal.name + "/" + picture.name;
        benchmark::RegisterBenchmark(name.c_str(), EncodeFrame, picture, terminal, mode)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
      }
    }
  }
  return true;
}();

}  // namespace

BENCHMARK_MAIN();
