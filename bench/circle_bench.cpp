// Circle through our API against SDL2_gfx's circleColor and the plain midpoint loop.
#include <string>
#include <vector>

#include "figure_table.h"
#include "headless_session.h"
#include "platform/graph.h"
#include "reference_raster.h"
#include "registrations.h"
#include "sdl_gfx_canvas.h"

namespace bench {
namespace {

constexpr int CircleColor = 50;
constexpr int CenterX = 400;
constexpr int CenterY = 300;

void CircleThroughApi(benchmark::State& state, int radius) {
  HeadlessSession session;
  SetColor(CircleColor);
  for (auto _ : state) {
    Circle(CenterX, CenterY, radius);
    benchmark::ClobberMemory();
  }
}

void CircleWithSdlGfx(benchmark::State& state, int radius) {
  SdlGfxCanvas canvas;
  const std::uint32_t color = GfxColorOf(CircleColor);
  for (auto _ : state) {
    canvas.Circle(CenterX, CenterY, radius, color);
    benchmark::ClobberMemory();
  }
}

void CircleWithPlainMidpoint(benchmark::State& state, int radius) {
  std::vector<std::uint8_t> pixels(CanvasWidth * CanvasHeight);
  for (auto _ : state) {
    PlainCircle(pixels.data(), CenterX, CenterY, radius, CircleColor);
    benchmark::ClobberMemory();
  }
}

}  // namespace

void RegisterCircleBenchmarks() {
  for (int radius : {10, 250, 500}) {
    const std::string base = "circle/r" + std::to_string(radius);
    Register(base + "/ours", 1, [radius](benchmark::State& state) { CircleThroughApi(state, radius); });
    Register(base + "/sdl2_gfx", 1, [radius](benchmark::State& state) { CircleWithSdlGfx(state, radius); });
    Register(base + "/plain", 1, [radius](benchmark::State& state) { CircleWithPlainMidpoint(state, radius); });
  }
  for (int radius : {10, 250, 500}) {
    const std::string base = "circle/r" + std::to_string(radius);
    const std::string name = "Circle, radius " + std::to_string(radius) + (radius == 500 ? " (clipped)" : "");
    AddFigure({name + ", vs plain midpoint", base + "/ours", base + "/plain", {Target::Kind::RatioAtMost, 1.5}});
    AddFigure({name + ", vs SDL2_gfx circleColor", base + "/ours", base + "/sdl2_gfx", {}});
  }
}

}  // namespace bench
