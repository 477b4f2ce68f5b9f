// Presenting a frame: ExpandFrame against the plain 256-entry table loop, on three kinds of frame.
#include <algorithm>
#include <array>
#include <random>
#include <string>
#include <vector>

#include "effects/fades/circle_fades.h"
#include "effects/fades/pixel_fade.h"
#include "figure_table.h"
#include "bench_platform.h"
#include "platform/display/frame_pixels.h"
#include "platform/raster/palette.h"
#include "registrations.h"
#include "shell/program.h"

namespace bench {
namespace {

enum class FrameKind {
  Menu,       // the main menu: mostly black, some text and two outlines
  Circles,    // the circle fade's rings: every pixel lit, colours changing every few pixels
  PixelFade,  // the pixel fade after a while: nearly every pixel one of 30 colours at random
  Noise,      // every pixel an independent index of all 256: no frame of the demo looks like it
};

platform::Surface MakeFrame(FrameKind kind) {
  switch (kind) {
    case FrameKind::Menu: {
      TestPlatform session(BenchOptions("", false));
      session.Run(ProgramMain);  // Stops at the first key read: the script is empty.
      return session.Screen();
    }
    case FrameKind::Circles: {
      TestPlatform session(BenchOptions());
      CircleRipple(32, 65, 500);
      return session.Screen();
    }
    case FrameKind::PixelFade: {
      TestPlatform session(BenchOptions("+1000 x"));
      PixelFade();
      return session.Screen();
    }
    case FrameKind::Noise: {
      platform::Surface frame;
      std::mt19937 random(5);
      for (int y = 0; y < platform::ScreenHeight; ++y) {
        for (int x = 0; x < platform::ScreenWidth; ++x) frame.Set(x, y, static_cast<std::uint8_t>(random()));
      }
      return frame;
    }
  }
  return {};
}

const char* NameOf(FrameKind kind) {
  switch (kind) {
    case FrameKind::Menu: return "menu";
    case FrameKind::Circles: return "circles";
    case FrameKind::PixelFade: return "pixel fade";
    case FrameKind::Noise: return "noise";
  }
  return "?";
}

void ExpandThroughOurs(benchmark::State& state, FrameKind kind) {
  const platform::Surface frame = MakeFrame(kind);
  std::vector<std::uint32_t> out(frame.Size());
  for (auto _ : state) {
    platform::ExpandFrame(frame, platform::DefaultPalette(), out);
    benchmark::ClobberMemory();
  }
}

// What anyone writes first: the palette packed into 256 words, then one look-up per pixel.
void ExpandWithPlainTable(benchmark::State& state, FrameKind kind) {
  const platform::Surface frame = MakeFrame(kind);
  std::vector<std::uint32_t> out(frame.Size());
  for (auto _ : state) {
    const platform::Palette& palette = platform::DefaultPalette();
    std::array<std::uint32_t, 256> table;
    for (std::size_t i = 0; i < table.size(); ++i) table[i] = platform::PackXrgb(palette[i]);
    const std::uint8_t* in = frame.Data();
    for (std::size_t i = 0; i < frame.Size(); ++i) out[i] = table[in[i]];
    benchmark::ClobberMemory();
  }
}

}  // namespace

void RegisterFrameBenchmarks() {
  for (FrameKind kind : {FrameKind::Menu, FrameKind::Circles, FrameKind::PixelFade, FrameKind::Noise}) {
    std::string base = std::string("frame/") + NameOf(kind);
    std::replace(base.begin(), base.end(), ' ', '_');
    Register(base + "/ours", 1, [kind](benchmark::State& state) { ExpandThroughOurs(state, kind); });
    Register(base + "/table", 1, [kind](benchmark::State& state) { ExpandWithPlainTable(state, kind); });
    AddFigure({std::string("ExpandFrame, ") + NameOf(kind) + " frame, vs table loop", base + "/ours",
               base + "/table", {Target::Kind::RatioAtMost, 0.5}});
  }
}

}  // namespace bench
