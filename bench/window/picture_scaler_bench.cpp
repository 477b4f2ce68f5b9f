// The window surface path's scaling of a whole frame, against the memory floor (memcpy of the
// same bytes out) and, at 1x where the output is the same, against ExpandFrame: a new screen every
// frame (every row scaled again), and the pixel fade's frames at 60 Hz (a few hundred pixels new).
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

// The pixel fade sets some 47,600 pixels a second of the demo's time: about 800 per 60 Hz frame.
constexpr int FadePixelsPerFrame = 800;

// Each frame the whole place, as the surface path updates it for a frame whose changed box is the
// whole screen. `newScreen`: every frame is another random screen; else each frame sets the pixel
// fade's share of random pixels on the last.
void Scale(benchmark::State& state, int width, int height, bool newScreen) {
  platform::Surface frames[2] = {PixelFadeLikeFrame(), PixelFadeLikeFrame()};
  std::mt19937 random(9);
  for (int i = 0; i < platform::ScreenWidth * platform::ScreenHeight; ++i) {
    frames[1].Set(i % platform::ScreenWidth, i / platform::ScreenWidth, static_cast<std::uint8_t>(32 + random() % 30));
  }
  // The fade's pixels for a run of frames, drawn beforehand: the random numbers are not timed.
  struct FadePixel {
    std::uint16_t x, y;
    std::uint8_t color;
  };
  std::vector<FadePixel> fade(64 * FadePixelsPerFrame);
  for (FadePixel& pixel : fade) {
    pixel = {static_cast<std::uint16_t>(random() % platform::ScreenWidth),
             static_cast<std::uint16_t>(random() % platform::ScreenHeight), static_cast<std::uint8_t>(32 + random() % 30)};
  }
  platform::PictureScaler scaler(platform::PlacePicture(width, height, platform::ScaleChoice::Sharp));
  const platform::PicturePlacement& placement = scaler.Placement();
  const platform::PackedColors colors = platform::PackColors(platform::DefaultPalette());
  std::vector<std::uint32_t> out(static_cast<std::size_t>(placement.width) * placement.height);
  std::size_t shown = 0, next = 0;
  for (auto _ : state) {
    if (newScreen) {
      shown ^= 1;
    } else {
      for (int i = 0; i < FadePixelsPerFrame; ++i, next = (next + 1) % fade.size()) {
        frames[0].Set(fade[next].x, fade[next].y, fade[next].color);
      }
    }
    scaler.Update(frames[shown], colors, {0, 0, placement.width, placement.height}, out.data(), placement.width);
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
  for (const Size size : {Size{"1x", 800, 600}, Size{"2x", 1600, 1200}, Size{"1440x1080_sharp", 1920, 1080},
                          Size{"2880x2160_sharp", 3840, 2160}}) {
    const std::string base = std::string("scale/") + size.name;
    Register(base + "/new_screens", 1, [size](benchmark::State& state) { Scale(state, size.width, size.height, true); });
    Register(base + "/pixel_fade", 1, [size](benchmark::State& state) { Scale(state, size.width, size.height, false); });
    Register(base + "/memcpy", 1, [size](benchmark::State& state) { CopyOut(state, size.width, size.height); });
    // A new screen is looked up in the palette pixel by pixel, scaled whole, and stored past the
    // caches, where the copy's stores stay in them; a busy effect's frame costs less than copying
    // the place once.
    AddFigure({std::string("Window surface scaling, ") + size.name + ", new screens, vs memcpy of the output",
               base + "/new_screens", base + "/memcpy", {Target::Kind::RatioAtMost, 5.0}});
    AddFigure({std::string("Window surface scaling, ") + size.name + ", pixel fade frames, vs memcpy of the output",
               base + "/pixel_fade", base + "/memcpy", {Target::Kind::RatioAtMost, 1.0}});
  }
  Register("scale/1x/expand_frame", 1, [](benchmark::State& state) { Expand(state); });
  AddFigure({"Window surface scaling, 1x, new screens, vs ExpandFrame", "scale/1x/new_screens", "scale/1x/expand_frame", {}});
}

}  // namespace bench
