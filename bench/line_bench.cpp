// Line through our API against the plain clip-then-walk Bresenham, which lights the same pixels,
// each drawing the same set of lines into an 800x600 byte screen; SDL2_gfx's lineColor beside
// them on the lines that stay on the screen (it clips differently and lights other pixels there).
#include <string>
#include <vector>

#include "figure_table.h"
#include "bench_platform.h"
#include "line_cases.h"
#include "platform/graph.h"
#include "platform/raster/line.h"
#include "registrations.h"
#include "sdl_gfx_canvas.h"
#include "support/plain_raster.h"

namespace bench {
namespace {

constexpr int LineColor = 44;

void LinesThroughApi(benchmark::State& state, LineSet set) {
  TestPlatform session(BenchOptions());
  SetColor(LineColor);
  for (auto _ : state) {
    for (const LineCase& l : LinesOf(set)) Line(l.x1, l.y1, l.x2, l.y2);
    benchmark::ClobberMemory();
  }
}

// Draws the set into a bare surface with `draw(surface, x1, y1, x2, y2, color)`.
template <typename Draw>
void LinesIntoSurface(benchmark::State& state, LineSet set, Draw draw) {
  platform::Surface surface;
  for (auto _ : state) {
    for (const LineCase& l : LinesOf(set)) draw(surface, l.x1, l.y1, l.x2, l.y2, LineColor);
    benchmark::ClobberMemory();
  }
}

// The raster's line alone, without the API's guard, trace test and virtual time.
void LinesInRaster(benchmark::State& state, LineSet set) { LinesIntoSurface(state, set, platform::DrawLine); }

void LinesWithSdlGfx(benchmark::State& state, LineSet set) {
  SdlGfxCanvas canvas;
  const std::uint32_t color = GfxColorOf(LineColor);
  for (auto _ : state) {
    for (const LineCase& l : LinesOf(set)) canvas.Line(l.x1, l.y1, l.x2, l.y2, color);
    benchmark::ClobberMemory();
  }
}

void LinesWithPlainLoop(benchmark::State& state, LineSet set) {
  LinesIntoSurface(state, set, testing_support::ClippedPlainLine);
}

}  // namespace

std::string CheckLinePeers() {
  TestPlatform session(BenchOptions());
  SetColor(LineColor);
  for (LineSet set : {LineSet::Short, LineSet::Long, LineSet::Clipped, LineSet::Fan, LineSet::Vertical}) {
    ClearViewPort();
    platform::Surface plain;
    for (const LineCase& l : LinesOf(set)) {
      Line(l.x1, l.y1, l.x2, l.y2);
      testing_support::ClippedPlainLine(plain, l.x1, l.y1, l.x2, l.y2, LineColor);
    }
    if (!SameScreen(session.Screen(), plain)) return std::string("the plain line differs from ours on the ") + NameOf(set) + " lines";
  }
  return "";
}

void RegisterLineBenchmarks() {
  for (LineSet set : {LineSet::Short, LineSet::Long, LineSet::Clipped, LineSet::Fan, LineSet::Vertical}) {
    const std::string base = std::string("line/") + NameOf(set);
    const int lines = static_cast<int>(LinesOf(set).size());
    Register(base + "/ours", lines, [set](benchmark::State& state) { LinesThroughApi(state, set); });
    Register(base + "/plain", lines, [set](benchmark::State& state) { LinesWithPlainLoop(state, set); });
    if (set == LineSet::Short) {
      Register(base + "/raster", lines, [set](benchmark::State& state) { LinesInRaster(state, set); });
    }
    if (set != LineSet::Clipped) {
      Register(base + "/sdl2_gfx", lines, [set](benchmark::State& state) { LinesWithSdlGfx(state, set); });
    }
  }
  for (LineSet set : {LineSet::Short, LineSet::Long, LineSet::Clipped, LineSet::Fan}) {
    const std::string base = std::string("line/") + NameOf(set);
    // A short line is mostly its set-up, where the plain loop has little to save on.
    AddFigure({std::string("Line, ") + NameOf(set) + ", vs plain clip-then-walk", base + "/ours", base + "/plain",
               {Target::Kind::RatioAtMost, set == LineSet::Short ? 0.9 : 0.8}});
  }
  AddFigure({"Line, short, raster only, vs plain clip-then-walk", "line/short/raster", "line/short/plain", {}});
  // No target: the floor every line steeper than 1:1 stands on.
  AddFigure({"Line, vertical (memory only), vs plain", "line/vertical/ours", "line/vertical/plain", {}});
  for (LineSet set : {LineSet::Short, LineSet::Long, LineSet::Fan, LineSet::Vertical}) {
    const std::string base = std::string("line/") + NameOf(set);
    AddFigure({std::string("Line, ") + NameOf(set) + ", vs SDL2_gfx lineColor (other pixels)", base + "/ours",
               base + "/sdl2_gfx", {}});
  }
}

}  // namespace bench
