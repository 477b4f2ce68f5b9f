// The window surface path's scaling of a whole frame, against the memory floor (memcpy of the
// same bytes out) and, at 1x where the output is the same, against ExpandFrame.
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "figure_table.h"
#include "platform/display/frame_pixels.h"
#include "platform/display/window/picture_scaler.h"
#include "registrations.h"

namespace bench {
namespace {

// The pixel fade's kind of frame: every pixel one of 30 colours at random, the worst for a copy
// of runs and the frame the window shows most often in a busy effect.
platform::Surface PixelFadeLikeFrame() {
  platform::Surface frame;
  std::mt19937 random(3);
  for (int y = 0; y < platform::ScreenHeight; ++y) {
    for (int x = 0; x < platform::ScreenWidth; ++x) frame.Set(x, y, static_cast<std::uint8_t>(32 + random() % 30));
  }
  return frame;
}

void Scale(benchmark::State& state, int width, int height) {
  const platform::Surface frame = PixelFadeLikeFrame();
  const platform::PictureScaler scaler(platform::PlacePicture(width, height, platform::ScaleChoice::Sharp));
  const platform::PicturePlacement& placement = scaler.Placement();
  const platform::PackedColors colors = platform::PackColors(platform::DefaultPalette());
  std::vector<std::uint32_t> out(static_cast<std::size_t>(placement.width) * placement.height);
  for (auto _ : state) {
    scaler.Draw(frame, colors, {0, 0, placement.width, placement.height}, out.data(), placement.width);
    benchmark::ClobberMemory();
  }
}

void CopyOut(benchmark::State& state, int width, int height) {
  const platform::PicturePlacement placement = platform::PlacePicture(width, height, platform::ScaleChoice::Sharp);
  const std::size_t pixels = static_cast<std::size_t>(placement.width) * placement.height;
  std::vector<std::uint32_t> in(pixels, 0x123456), out(pixels);
  for (auto _ : state) {
    std::memcpy(out.data(), in.data(), pixels * sizeof(std::uint32_t));
    benchmark::ClobberMemory();
  }
}

void Expand(benchmark::State& state) {
  const platform::Surface frame = PixelFadeLikeFrame();
  std::vector<std::uint32_t> out(frame.Size());
  for (auto _ : state) {
    platform::ExpandFrame(frame, platform::DefaultPalette(), out);
    benchmark::ClobberMemory();
  }
}

}  // namespace

void RegisterPictureScalerBenchmarks() {
  struct Size {
    const char* name;
    int width, height;
  };
  for (const Size size : {Size{"1x", 800, 600}, Size{"2x", 1600, 1200}, Size{"1440x1080_sharp", 1920, 1080}}) {
    const std::string base = std::string("scale/") + size.name;
    Register(base + "/ours", 1, [size](benchmark::State& state) { Scale(state, size.width, size.height); });
    Register(base + "/memcpy", 1, [size](benchmark::State& state) { CopyOut(state, size.width, size.height); });
    AddFigure({std::string("Window surface scaling, ") + size.name + ", vs memcpy of the output", base + "/ours",
               base + "/memcpy", {}});
  }
  Register("scale/1x/expand_frame", 1, [](benchmark::State& state) { Expand(state); });
  AddFigure({"Window surface scaling, 1x, vs ExpandFrame", "scale/1x/ours", "scale/1x/expand_frame", {}});
}

}  // namespace bench
