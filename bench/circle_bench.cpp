// Circle through our API against the plain midpoint loop, which lights the same pixels; SDL2_gfx's
// circleColor beside them for the record (other pixels, a renderer call per pixel).
#include <string>
#include <vector>

#include "figure_table.h"
#include "bench_platform.h"
#include "platform/graph.h"
#include "registrations.h"
#include "sdl_gfx_canvas.h"
#include "support/plain_raster.h"

namespace bench {
namespace {

constexpr int CircleColor = 50;
constexpr int CenterX = 400;
constexpr int CenterY = 300;

void CircleThroughApi(benchmark::State& state, int radius) {
  TestPlatform session(BenchOptions());
  SetColor(CircleColor);
  for (auto _ : state) {
    Circle(CenterX, CenterY, radius);
    benchmark::ClobberMemory();
  }
}

void CircleWithSdlGfx(benchmark::State& state, int radius) {
  SdlGfxCanvas canvas;
  // Converted before the loop, so the timing covers only the drawing.
  const std::uint32_t color = GfxColorOf(CircleColor);
  for (auto _ : state) {
    canvas.Circle(CenterX, CenterY, radius, color);
    benchmark::ClobberMemory();
  }
}

void CircleWithPlainMidpoint(benchmark::State& state, int radius) {
  platform::Surface surface;
  for (auto _ : state) {
    testing_support::PlainCircle(surface, CenterX, CenterY, radius, CircleColor);
    benchmark::ClobberMemory();
  }
}

// From the centre (400, 300), radii 10 and 250 stay on the screen; the topmost point of the larger
// is at y = 50. Radius 500 passes all four edges, reaching x from -100 to 900 and y from -200 to
// 800, so it measures clipping.
constexpr int Radii[] = {10, 250, 500};

}  // namespace

// Compares only the plain midpoint loop, since SDL2_gfx lights other pixels and could not match.
// The first radius that differs is reported; an empty string means that all agree.
std::string CheckCirclePeers() {
  TestPlatform session(BenchOptions());
  SetColor(CircleColor);
  for (int radius : Radii) {
    // The plain circle gets a fresh surface for each radius, so the session's screen must lose the
    // previous circle first.
    ClearViewPort();
    Circle(CenterX, CenterY, radius);
    platform::Surface plain;
    testing_support::PlainCircle(plain, CenterX, CenterY, radius, CircleColor);
    if (!SameScreen(session.Screen(), plain)) return "the plain circle differs from ours at radius " + std::to_string(radius);
  }
  return "";
}

void RegisterCircleBenchmarks() {
  for (int radius : Radii) {
    const std::string base = "circle/r" + std::to_string(radius);
    // The radius is captured by value, because the benchmarks run long after this loop has ended.
    Register(base + "/ours", 1, [radius](benchmark::State& state) { CircleThroughApi(state, radius); });
    Register(base + "/sdl2_gfx", 1, [radius](benchmark::State& state) { CircleWithSdlGfx(state, radius); });
    Register(base + "/plain", 1, [radius](benchmark::State& state) { CircleWithPlainMidpoint(state, radius); });
  }
  for (int radius : Radii) {
    const std::string base = "circle/r" + std::to_string(radius);
    // The mark is tied to the literal 500, so a change to the clipped radius in Radii needs one
    // here as well.
    const std::string name = "Circle, radius " + std::to_string(radius) + (radius == 500 ? " (clipped)" : "");
    // Ours may take at most 70% of the reference's time: against 100 ns for the plain loop, 70 ns
    // passes and 71 ns misses.
    AddFigure({name + ", vs plain midpoint", base + "/ours", base + "/plain", {Target::Kind::RatioAtMost, 0.7}});
    AddFigure({name + ", vs SDL2_gfx circleColor (other pixels)", base + "/ours", base + "/sdl2_gfx", {}});
  }
}

}  // namespace bench
