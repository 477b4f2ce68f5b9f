// Presenting a frame: ExpandFrame against the memory floor (a memset of its output) and the plain
// 256-entry table loop, on four kinds of frame, with the caches cold as in a live window.
#include <algorithm>
#include <array>
#include <cstring>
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
      // 12 s of the demo's time at its normal pace: some 570,000 pixels drawn at random, 70% of
      // the screen lit in the fade's colours.
      TestPlatform session(BenchOptions("+12000 x"));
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

// A live window presents a frame that the program has just drawn into, from an output buffer it
// has not touched since the frame before: between two frames the rest of the program and the
// renderer pass through the caches. Rotating through more frames and outputs than the last-level
// cache holds gives every iteration cold buffers, the same for ours and for each reference.
constexpr std::size_t Rotation = 24;  // 24 x (0.48 + 1.92) MB, well past a 32 MB cache.

struct ColdFrames {
  explicit ColdFrames(FrameKind kind) : frames(Rotation, MakeFrame(kind)), outputs(Rotation) {
    for (std::vector<std::uint32_t>& out : outputs) out.assign(frames[0].Size(), 1);
  }
  std::vector<platform::Surface> frames;
  std::vector<std::vector<std::uint32_t>> outputs;
};

template <class Expand>
void ExpandCold(benchmark::State& state, FrameKind kind, Expand expand) {
  ColdFrames cold(kind);
  std::size_t next = 0;
  for (auto _ : state) {
    expand(cold.frames[next], cold.outputs[next]);
    benchmark::ClobberMemory();
    next = (next + 1) % Rotation;
  }
}

void ExpandThroughOurs(benchmark::State& state, FrameKind kind) {
  ExpandCold(state, kind, [](const platform::Surface& frame, std::vector<std::uint32_t>& out) {
    platform::ExpandFrame(frame, platform::DefaultPalette(), out);
  });
}

// The path every processor has, for the record on one that has a faster one.
void ExpandThroughPortable(benchmark::State& state, FrameKind kind) {
  ExpandCold(state, kind, [](const platform::Surface& frame, std::vector<std::uint32_t>& out) {
    platform::ExpandFrameBy(platform::ExpansionPath::Portable, frame, platform::DefaultPalette(), out);
  });
}

// The floor: writing the output at all, without reading a frame.
void ExpandWithMemset(benchmark::State& state, FrameKind kind) {
  ExpandCold(state, kind, [](const platform::Surface&, std::vector<std::uint32_t>& out) {
    std::memset(out.data(), 0, out.size() * sizeof(std::uint32_t));
  });
}

// What anyone writes first: the palette packed into 256 words, then one look-up per pixel.
void PlainTableExpand(const platform::Surface& frame, std::vector<std::uint32_t>& out) {
  const platform::Palette& palette = platform::DefaultPalette();
  std::array<std::uint32_t, 256> table;
  for (std::size_t i = 0; i < table.size(); ++i) table[i] = platform::PackXrgb(palette[i]);
  const std::uint8_t* in = frame.Data();
  for (std::size_t i = 0; i < frame.Size(); ++i) out[i] = table[in[i]];
}

void ExpandWithPlainTable(benchmark::State& state, FrameKind kind) { ExpandCold(state, kind, PlainTableExpand); }

constexpr FrameKind FrameKinds[] = {FrameKind::Menu, FrameKind::Circles, FrameKind::PixelFade, FrameKind::Noise};

}  // namespace

std::string CheckFramePeers() {
  for (FrameKind kind : FrameKinds) {
    const platform::Surface frame = MakeFrame(kind);
    std::vector<std::uint32_t> ours(frame.Size()), portable(frame.Size()), plain(frame.Size());
    platform::ExpandFrame(frame, platform::DefaultPalette(), ours);
    platform::ExpandFrameBy(platform::ExpansionPath::Portable, frame, platform::DefaultPalette(), portable);
    PlainTableExpand(frame, plain);
    if (ours != plain || portable != plain) return std::string("the table loop differs from ours on the ") + NameOf(kind) + " frame";
  }
  return "";
}

void RegisterFrameBenchmarks() {
  for (FrameKind kind : FrameKinds) {
    std::string base = std::string("frame/") + NameOf(kind);
    std::replace(base.begin(), base.end(), ' ', '_');
    Register(base + "/ours", 1, [kind](benchmark::State& state) { ExpandThroughOurs(state, kind); });
    Register(base + "/portable", 1, [kind](benchmark::State& state) { ExpandThroughPortable(state, kind); });
    Register(base + "/memset", 1, [kind](benchmark::State& state) { ExpandWithMemset(state, kind); });
    Register(base + "/table", 1, [kind](benchmark::State& state) { ExpandWithPlainTable(state, kind); });
  }
  for (FrameKind kind : FrameKinds) {
    std::string base = std::string("frame/") + NameOf(kind);
    std::replace(base.begin(), base.end(), ' ', '_');
    AddFigure({std::string("ExpandFrame, ") + NameOf(kind) + " frame, cold, vs memset of its output", base + "/ours",
               base + "/memset", {Target::Kind::RatioAtMost, 1.5}});
    AddFigure({std::string("ExpandFrame, ") + NameOf(kind) + " frame, cold, vs table loop", base + "/ours",
               base + "/table", {}});
    AddFigure({std::string("ExpandFrame, portable path, ") + NameOf(kind) + " frame, cold, vs memset", base + "/portable",
               base + "/memset", {}});
  }
}

}  // namespace bench
