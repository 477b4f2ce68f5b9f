// Line through our API against SDL2_gfx's lineColor and the plain per-pixel-clipped Bresenham,
// each drawing the same set of lines into an 800x600 byte screen.
#include <string>
#include <vector>

#include "figure_table.h"
#include "headless_session.h"
#include "line_cases.h"
#include "platform/graph.h"
#include "reference_raster.h"
#include "registrations.h"
#include "sdl_gfx_canvas.h"

namespace bench {
namespace {

constexpr int LineColor = 44;

void LinesThroughApi(benchmark::State& state, LineSet set) {
  HeadlessSession session;
  SetColor(LineColor);
  for (auto _ : state) {
    for (const LineCase& l : LinesOf(set)) Line(l.x1, l.y1, l.x2, l.y2);
    benchmark::ClobberMemory();
  }
}

void LinesWithSdlGfx(benchmark::State& state, LineSet set) {
  SdlGfxCanvas canvas;
  const std::uint32_t color = GfxColorOf(LineColor);
  for (auto _ : state) {
    for (const LineCase& l : LinesOf(set)) canvas.Line(l.x1, l.y1, l.x2, l.y2, color);
    benchmark::ClobberMemory();
  }
}

void LinesWithPlainBresenham(benchmark::State& state, LineSet set) {
  std::vector<std::uint8_t> pixels(CanvasWidth * CanvasHeight);
  for (auto _ : state) {
    for (const LineCase& l : LinesOf(set)) PlainLine(pixels.data(), l.x1, l.y1, l.x2, l.y2, LineColor);
    benchmark::ClobberMemory();
  }
}

}  // namespace

void RegisterLineBenchmarks() {
  for (LineSet set : {LineSet::Short, LineSet::Long, LineSet::Clipped, LineSet::Fan, LineSet::Vertical}) {
    const std::string base = std::string("line/") + NameOf(set);
    const int lines = static_cast<int>(LinesOf(set).size());
    Register(base + "/ours", lines, [set](benchmark::State& state) { LinesThroughApi(state, set); });
    Register(base + "/sdl2_gfx", lines, [set](benchmark::State& state) { LinesWithSdlGfx(state, set); });
    Register(base + "/plain", lines, [set](benchmark::State& state) { LinesWithPlainBresenham(state, set); });
  }
  for (LineSet set : {LineSet::Short, LineSet::Long, LineSet::Clipped, LineSet::Fan}) {
    const std::string base = std::string("line/") + NameOf(set);
    AddFigure({std::string("Line, ") + NameOf(set) + ", vs SDL2_gfx lineColor", base + "/ours", base + "/sdl2_gfx",
               {Target::Kind::RatioAtMost, 1.0 / 3.0}});
    AddFigure({std::string("Line, ") + NameOf(set) + ", vs plain Bresenham", base + "/ours", base + "/plain", {}});
  }
  // No target: the floor every line steeper than 1:1 stands on.
  AddFigure({"Line, vertical (memory only), vs SDL2_gfx", "line/vertical/ours", "line/vertical/sdl2_gfx", {}});
}

}  // namespace bench
