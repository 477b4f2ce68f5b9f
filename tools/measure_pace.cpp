// Prints how long each effect lasts at the normal speed, in the demo's own (virtual) time, which a
// real-time front end turns into wall-clock time. Runs every effect headless, in-process.
#include <cstdio>
#include <cstdint>
#include <functional>
#include <string>

#include "effects/fades/block_fades.h"
#include "effects/fades/circle_fades.h"
#include "effects/fades/pixel_fade.h"
#include "effects/fades/weird_wipe.h"
#include "effects/fades/wipe_fade.h"
#include "effects/pictures/sprite_movement.h"
#include "effects/text/text_glow.h"
#include "effects/text/text_movement.h"
#include "effects/text/tiny_intro.h"
#include "platform/graph.h"
#include "platform/platform.h"
#include "platform/runtime_exit.h"
#include "shell/start_graphics.h"

namespace {

using platform::NanosPerMilli;

struct Outcome {
  double seconds = 0;    // Virtual time the routine took.
  double covered = 0;    // Share of the screen no longer black when it returned.
};

// Runs one routine on a fresh platform with a black screen and the given script.
Outcome Measure(void (*routine)(), const std::string& script) {
  platform::PlatformOptions options;
  options.settings.video = platform::VideoChoice::Headless;
  options.settings.seed = 1;
  options.settings.script = script;
  options.currentDirectory = DROMB_DRIVER_DIRECTORY;
  platform::Platform p(std::move(options));
  platform::ActivePlatformScope scope(p);
  Outcome outcome;
  try {
    StartGraphics();
    ClearViewPort();
    const platform::VirtualNanos start = p.Clock().Now();
    routine();
    outcome.seconds = static_cast<double>(p.Clock().Now() - start) / 1e9;
  } catch (const platform::ProgramExit& exit) {
    std::fprintf(stderr, "dromb-pace: the routine ended the program with code %d\n", exit.code);
    return outcome;
  }
  std::size_t lit = 0;
  const platform::Surface& screen = p.Screen();
  for (std::size_t i = 0; i < screen.Size(); ++i) lit += screen.Data()[i] != 0;
  outcome.covered = static_cast<double>(lit) / static_cast<double>(screen.Size());
  return outcome;
}

// The first whole second by which a routine stopped by a key has covered a share of the screen.
double SecondsToCover(void (*routine)(), double share, int limitSeconds) {
  for (int seconds = 1; seconds <= limitSeconds; ++seconds) {
    if (Measure(routine, "+" + std::to_string(seconds * 1000) + " x").covered >= share) return seconds;
  }
  return -1;
}

void Row(const char* what, double seconds, const char* aim) {
  std::printf("| %-44s | %8.2f s | %-10s |\n", what, seconds, aim);
}

}  // namespace

int main() {
  std::printf("| %-44s | %10s | %-10s |\n", "Effect (normal speed)", "lasts", "aim");
  std::printf("|%s|%s|%s|\n", std::string(46, '-').c_str(), std::string(12, '-').c_str(), std::string(12, '-').c_str());
  Row("Tiny intro, up to its final key read", Measure(TinyIntro, "wait x").seconds, "1-3 s");
  Row("Text glow, one cycle", Measure(TextGlow, "x").seconds, "1.6 s");
  Row("Sprite movement", Measure(SpriteMovement, "").seconds, "4-8 s");
  Row("Text movement, up to its key read", Measure(TextMovement, "wait x").seconds, "10-25 s");
  Row("Colour fade, half the screen covered", SecondsToCover(ColorFade, 0.5, 60), "5-20 s");
  Row("Wipe fade", Measure(WipeFade, "").seconds, "1-3 s");
  Row("Weird wipe, one turn", Measure(WeirdWipe, "x").seconds, "1-3 s");
  Row("Circle fade, up to its key read", Measure(CircleFade, "wait x").seconds, "1-4 s");
  Row("B/W circle fade, up to its key read", Measure(BwCircleFade, "wait x").seconds, "1-4 s");
  Row("Pixel fade, half the screen covered", SecondsToCover(PixelFade, 0.5, 120), "");
  Row("Pixel fade, 95% of the screen covered", SecondsToCover(PixelFade, 0.95, 120), "10-60 s");
  return 0;
}
