// Which window surfaces the surface path fills in place: a staging surface for these would cost a
// blit of every frame for the same picture.
#include "platform/display/window/surface_presenter.h"

#include <gtest/gtest.h>

namespace {

TEST(SurfacePresenter, DrawsStraightIntoThirtyTwoBitRgbSurfacesOnly) {
  const std::pair<Uint32, bool> cases[] = {
      {SDL_PIXELFORMAT_RGB888, true},     // 0x00RRGGBB.
      {SDL_PIXELFORMAT_ARGB8888, true},   // The same words; the window does not show the alpha byte.
      {SDL_PIXELFORMAT_ABGR8888, false},  // Red and blue swapped.
      {SDL_PIXELFORMAT_BGR888, false},
      {SDL_PIXELFORMAT_RGBA8888, false},  // Colour shifted by a byte.
      {SDL_PIXELFORMAT_RGB565, false},    // 16-bit.
      {SDL_PIXELFORMAT_RGB24, false},     // Three bytes a pixel.
  };
  for (const auto& [format, direct] : cases) {
    EXPECT_EQ(platform::DrawsIntoDirectly(format), direct) << SDL_GetPixelFormatName(format);
  }
}

}  // namespace
