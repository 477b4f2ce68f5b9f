// An update's unchanged pixels go transparent only where that makes the update cheaper: pixels
// scattered over a busy picture (the pixel fade) are sent alone, a busy picture cleared to a plain
// one (the menu after the fade) goes opaque, and what is shown is brought up to date either way.
#include "platform/display/terminal/unchanged_pixels.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

using platform::MarkUnchanged;
using platform::PixelBox;

constexpr int Width = 64, Height = 24;

std::vector<std::uint8_t> Noise(unsigned seed, int percentLit) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> percent(0, 99), color(1, 255);
  std::vector<std::uint8_t> pixels(Width * Height, 0);
  for (std::uint8_t& p : pixels) p = percent(random) < percentLit ? static_cast<std::uint8_t>(color(random)) : 0;
  return pixels;
}

TEST(MarkUnchanged, TransparentOnlyWhereItHasFewerRuns) {
  struct Case {
    const char* what;
    std::vector<std::uint8_t> shown, next;
    bool transparent;
  };
  std::vector<std::uint8_t> added = Noise(1, 50);
  for (int i = 0; i < Width * Height; i += 37) added[i] = 7;  // A few pixels more on a busy picture.
  std::vector<std::uint8_t> menu(Width * Height, 0);
  for (int x = 0; x < Width; ++x) menu[5 * Width + x] = 38;  // A line on black.
  const std::vector<Case> cases = {
      {"a few pixels added to a busy picture", Noise(1, 50), added, true},
      {"a busy picture cleared to a line on black", Noise(1, 50), menu, false},
      {"a line drawn on black", std::vector<std::uint8_t>(Width * Height, 0), menu, false},
  };
  for (const Case& c : cases) {
    std::vector<std::uint8_t> shown = c.shown, pixels = c.next;
    const int transparent = MarkUnchanged(pixels.data(), PixelBox{0, 0, Width, Height}, shown, Width);
    EXPECT_EQ(transparent >= 0, c.transparent) << c.what;
    EXPECT_EQ(shown, c.next) << c.what << ": what is shown is the new picture";
    for (std::size_t i = 0; i < pixels.size(); ++i) {
      const bool changed = c.next[i] != c.shown[i];
      if (transparent < 0 || changed) {
        ASSERT_EQ(pixels[i], c.next[i]) << c.what << " at " << i;
      } else {
        ASSERT_EQ(pixels[i], transparent) << c.what << " at " << i;
      }
      if (changed && transparent >= 0) {
        ASSERT_NE(c.next[i], transparent) << c.what << ": the index is in use";
      }
    }
  }
}

}  // namespace
