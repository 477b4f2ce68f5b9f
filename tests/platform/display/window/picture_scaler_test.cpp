// The window surface's own scaling: exact blocks at whole factors, crisp blocks with smoothed
// edges for sharp scaling, every path equal to the rule pixel by pixel, and partial updates that
// match a whole redraw.
#include "platform/display/window/picture_scaler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

using platform::PlacePicture;
using platform::PackColors;
using platform::PicturePlacement;
using platform::PictureScaler;
using platform::ScaleChoice;
using platform::ScaleTap;
using platform::ScalingPath;
using platform::ScreenBox;
using platform::ScreenHeight;
using platform::ScreenWidth;
using platform::Surface;

const platform::PackedColors& Colors() {
  static const platform::PackedColors colors = PackColors(platform::DefaultPalette());
  return colors;
}

void FillRandomly(Surface& screen, std::mt19937& random, const ScreenBox& box = platform::WholeScreen) {
  for (int y = box.top; y < box.top + box.height; ++y) {
    for (int x = box.left; x < box.left + box.width; ++x) screen.Set(x, y, static_cast<std::uint8_t>(random()));
  }
}

// The placement's place drawn whole.
std::vector<std::uint32_t> DrawWhole(PictureScaler& scaler, const Surface& screen) {
  const PicturePlacement& placement = scaler.Placement();
  std::vector<std::uint32_t> place(static_cast<std::size_t>(placement.width) * placement.height, 0xDEADBEEF);
  scaler.Draw(screen, Colors(), {0, 0, placement.width, placement.height}, place.data(), placement.width);
  return place;
}

TEST(PictureScaler, WholeFactorsRepeatEveryPixelInASquareBlock) {
  std::mt19937 random(1);
  Surface screen;
  FillRandomly(screen, random);
  for (const int factor : {1, 2, 3}) {
    PictureScaler scaler(PlacePicture(ScreenWidth * factor, ScreenHeight * factor, ScaleChoice::Sharp));
    const std::vector<std::uint32_t> place = DrawWhole(scaler, screen);
    std::size_t wrong = 0;
    for (int y = 0; y < ScreenHeight * factor; ++y) {
      for (int x = 0; x < ScreenWidth * factor; ++x) {
        wrong += place[static_cast<std::size_t>(y) * ScreenWidth * factor + x] != Colors()[screen.At(x / factor, y / factor)];
      }
    }
    EXPECT_EQ(wrong, 0u) << "factor " << factor;
    EXPECT_EQ(scaler.PlaceOf({10, 20, 30, 40}), (ScreenBox{10 * factor, 20 * factor, 30 * factor, 40 * factor}));
  }
}

// Two colours side by side, the boundary at column 400, or one above the other, the boundary at
// row 300: a line of the place across the boundary must show the first colour, then at most one
// pixel mixing the two where the boundary falls, then the second.
TEST(PictureScaler, SharpScalingBlendsOnlyAtTheEdgesOfBlocks) {
  struct Case {
    int width, height;
  };
  for (const bool across : {true, false}) {
    Surface screen;
    for (int y = 0; y < ScreenHeight; ++y) {
      for (int x = 0; x < ScreenWidth; ++x) screen.Set(x, y, (across ? x < 400 : y < 300) ? 15 : 1);  // White, blue.
    }
    for (const Case c : {Case{1440, 1080}, Case{1000, 750}, Case{2000, 1500}, Case{400, 300}}) {
      PictureScaler scaler(PlacePicture(c.width, c.height, ScaleChoice::Sharp));
      ASSERT_TRUE(scaler.Placement().smooth);
      const std::vector<std::uint32_t> place = DrawWhole(scaler, screen);
      const int length = across ? c.width : c.height;  // Along the line that crosses the boundary.
      const int span = across ? c.height : c.width;
      for (const int line : {0, span / 2, span - 1}) {
        const auto at = [&](int i) {
          return place[across ? static_cast<std::size_t>(line) * c.width + i : static_cast<std::size_t>(i) * c.width + line];
        };
        int mixed = 0;
        int lastWhite = -1, firstBlue = length;
        for (int i = 0; i < length; ++i) {
          if (at(i) == Colors()[15]) lastWhite = i;
          else if (at(i) == Colors()[1]) firstBlue = std::min(firstBlue, i);
          else ++mixed;
        }
        const std::string where = std::to_string(c.width) + "x" + std::to_string(c.height) + (across ? " across" : " down");
        EXPECT_LE(mixed, 1) << where;
        EXPECT_EQ(firstBlue - lastWhite - 1, mixed) << where;  // In one run, at the boundary.
        EXPECT_NEAR(lastWhite + 1, length / 2, 1) << where;
      }
    }
  }
}

// The definition, pixel by pixel: the screen upscaled by the whole factor, then sampled with
// bilinear weights at each place pixel's centre. The scaler's separable, cached rows must give
// the same colours (within the rounding of doing it in two steps) on a random screen.
TEST(PictureScaler, SharpScalingIsTheWholeFactorUpscaleSampledBilinearly) {
  std::mt19937 random(11);
  Surface screen;
  FillRandomly(screen, random);
  for (const auto& [width, height] : {std::pair{1440, 1080}, std::pair{1000, 750}, std::pair{600, 450}}) {
    PictureScaler scaler(PlacePicture(width, height, ScaleChoice::Sharp));
    const PicturePlacement& placement = scaler.Placement();
    ASSERT_TRUE(placement.smooth);
    const std::vector<std::uint32_t> place = DrawWhole(scaler, screen);
    const int k = placement.upscale;
    const auto upscaled = [&](double u, double v) {  // Channel values of the upscaled picture at (u, v).
      const int x = std::clamp(static_cast<int>(u), 0, ScreenWidth * k - 1);
      const int y = std::clamp(static_cast<int>(v), 0, ScreenHeight * k - 1);
      return Colors()[screen.At(x / k, y / k)];
    };
    int worst = 0;
    for (int j = 0; j < placement.height; j += 7) {
      for (int i = 0; i < placement.width; i += 3) {
        const double u = std::clamp((i + 0.5) * ScreenWidth * k / placement.width - 0.5, 0.0, ScreenWidth * k - 1.0);
        const double v = std::clamp((j + 0.5) * ScreenHeight * k / placement.height - 0.5, 0.0, ScreenHeight * k - 1.0);
        const double fu = u - std::floor(u), fv = v - std::floor(v);
        const std::uint32_t got = place[static_cast<std::size_t>(j) * placement.width + i];
        for (const int shift : {0, 8, 16}) {
          const auto channel = [&](double x, double y) { return (upscaled(x, y) >> shift) & 0xFF; };
          const double want = (1 - fv) * ((1 - fu) * channel(u, v) + fu * channel(u + 1, v)) +
                              fv * ((1 - fu) * channel(u, v + 1) + fu * channel(u + 1, v + 1));
          worst = std::max(worst, static_cast<int>(std::abs(static_cast<double>((got >> shift) & 0xFF) - want) + 0.5));
        }
      }
    }
    EXPECT_LE(worst, 2) << width << "x" << height;
  }
}

TEST(PictureScaler, NearestScalingShowsOnlyScreenColours) {
  Surface screen;
  for (int y = 0; y < ScreenHeight; ++y) {
    for (int x = 0; x < ScreenWidth; ++x) screen.Set(x, y, (x + y) % 2 ? 40 : 2);
  }
  PictureScaler scaler(PlacePicture(1920, 1080, ScaleChoice::Nearest));
  ASSERT_FALSE(scaler.Placement().smooth);
  const std::vector<std::uint32_t> place = DrawWhole(scaler, screen);
  const std::set<std::uint32_t> shown(place.begin(), place.end());
  EXPECT_EQ(shown, (std::set<std::uint32_t>{Colors()[2], Colors()[40]}));
}

// What the surface path relies on for sending only the changed box: drawing PlaceOf(box) alone
// after a change inside box gives exactly the place drawn whole from the new screen.
TEST(PictureScaler, DrawingThePlaceOfAChangedBoxMatchesAWholeRedraw) {
  struct Case {
    int width, height;
    ScaleChoice scale;
  };
  const Case placements[] = {{800, 600, ScaleChoice::Sharp},    {1600, 1200, ScaleChoice::Sharp},
                          {1440, 1080, ScaleChoice::Sharp},  {1000, 750, ScaleChoice::Sharp},
                          {400, 300, ScaleChoice::Sharp},    {1440, 1080, ScaleChoice::Nearest},
                          {2400, 1800, ScaleChoice::Integer}};
  const ScreenBox boxes[] = {{0, 0, 1, 1}, {799, 599, 1, 1}, {399, 299, 2, 2}, {123, 45, 67, 89}, {0, 300, 800, 1},
                             {517, 0, 1, 600}};
  std::mt19937 random(7);
  for (const Case& c : placements) {
    PictureScaler scaler(PlacePicture(c.width, c.height, c.scale));
    const PicturePlacement& placement = scaler.Placement();
    for (const ScreenBox& box : boxes) {
      Surface screen;
      FillRandomly(screen, random);
      std::vector<std::uint32_t> place = DrawWhole(scaler, screen);
      FillRandomly(screen, random, box);
      const ScreenBox part = scaler.PlaceOf(box);
      ASSERT_FALSE(part.Empty());
      scaler.Draw(screen, Colors(), part, place.data() + static_cast<std::ptrdiff_t>(part.top) * placement.width + part.left,
                  placement.width);
      EXPECT_EQ(place, DrawWhole(scaler, screen))
          << c.width << "x" << c.height << " box " << box.left << "," << box.top << " " << box.width << "x" << box.height;
    }
  }
}

// The rule, one place pixel at a time: each channel of a blend is (near * (256 - w) + far * w) / 256
// rounded down, across by the column's tap, then down by the row's.
std::uint32_t RulePixel(const PictureScaler& scaler, const Surface& screen, const platform::PackedColors& colors, int x,
                        int y) {
  const auto blend = [](std::uint32_t near, std::uint32_t far, int weight) {
    std::uint32_t pixel = 0;
    for (const int shift : {0, 8, 16}) {
      const std::uint32_t n = (near >> shift) & 0xFF, f = (far >> shift) & 0xFF;
      pixel |= ((n * static_cast<std::uint32_t>(256 - weight) + f * static_cast<std::uint32_t>(weight)) / 256) << shift;
    }
    return pixel;
  };
  const ScaleTap column = scaler.ColumnTaps()[static_cast<std::size_t>(x)];
  const ScaleTap row = scaler.RowTaps()[static_cast<std::size_t>(y)];
  const auto across = [&](int screenRow) {
    const std::uint32_t near = colors[screen.At(column.first, screenRow)];
    return column.weight ? blend(near, colors[screen.At(column.first + 1, screenRow)], column.weight) : near;
  };
  return row.weight ? blend(across(row.first), across(row.first + 1), row.weight) : across(row.first);
}

std::vector<ScalingPath> AvailablePaths() {
  std::vector<ScalingPath> paths;
  for (const ScalingPath path : {ScalingPath::Plain, ScalingPath::Avx2}) {
    if (platform::ScalingPathAvailable(path)) paths.push_back(path);
  }
  return paths;
}

// Window sizes at random, from shrunk below the screen to past eight times it, every scaling, and
// random parts drawn into a place whose pitch is wider than the part: every path must give the
// rule's pixels inside the part and leave every pixel outside it alone.
TEST(PictureScaler, EveryPathGivesTheRulesPixelsForAnySizeAndPart) {
  std::mt19937 random(21);
  // A palette with every channel used, so that a blend error shows in any of them.
  platform::PackedColors colors;
  for (std::uint32_t& color : colors) color = random() & 0xFFFFFF;
  for (int trial = 0; trial < 24; ++trial) {
    const int width = 200 + static_cast<int>(random() % 3000);
    const int height = 150 + static_cast<int>(random() % 2300);
    const ScaleChoice scale = std::array{ScaleChoice::Sharp, ScaleChoice::Nearest, ScaleChoice::Integer}[trial % 3];
    Surface screen;
    FillRandomly(screen, random);
    for (const ScalingPath path : AvailablePaths()) {
      PictureScaler scaler(PlacePicture(width, height, scale));
      const PicturePlacement& placement = scaler.Placement();
      ScreenBox part{static_cast<int>(random() % placement.width), static_cast<int>(random() % placement.height), 0, 0};
      part.width = 1 + static_cast<int>(random() % (placement.width - part.left));
      part.height = 1 + static_cast<int>(random() % std::min(placement.height - part.top, 200));
      const int pitch = part.width + 3 + static_cast<int>(random() % 17);
      std::vector<std::uint32_t> out(static_cast<std::size_t>(pitch) * part.height + 1, 0xDEADBEEF);
      scaler.DrawBy(path, screen, colors, part, out.data() + 1, pitch, false);
      std::size_t wrong = 0, touched = out[0] != 0xDEADBEEF;
      for (int y = 0; y < part.height; ++y) {
        for (int x = 0; x < pitch; ++x) {
          const std::uint32_t got = out[1 + static_cast<std::size_t>(y) * pitch + x];
          if (x >= part.width) touched += got != 0xDEADBEEF;
          else wrong += got != RulePixel(scaler, screen, colors, part.left + x, part.top + y);
        }
      }
      const std::string where = std::to_string(placement.width) + "x" + std::to_string(placement.height) + " path " +
                                std::to_string(static_cast<int>(path));
      EXPECT_EQ(wrong, 0u) << where;
      EXPECT_EQ(touched, 0u) << where;
    }
  }
}

// The window keeps what the scaler wrote; Update rewrites only what changed. After a run of
// changes of every kind (single pixels, boxes, a new screen, another palette), each followed by
// an Update of the changed box's place, the place must equal a whole drawing by a fresh scaler.
TEST(PictureScaler, UpdatesAfterAnyChangesLeaveTheWholeRedrawsPicture) {
  std::mt19937 random(31);
  for (const ScalingPath path : AvailablePaths()) {
    for (const auto& [width, height] : {std::pair{1920, 1080}, std::pair{800, 600}, std::pair{1600, 1200},
                                        std::pair{3840, 2160}, std::pair{700, 500}}) {
      PictureScaler scaler(PlacePicture(width, height, ScaleChoice::Sharp));
      const PicturePlacement& placement = scaler.Placement();
      platform::PackedColors colors = Colors();
      Surface screen;
      FillRandomly(screen, random);
      std::vector<std::uint32_t> place(static_cast<std::size_t>(placement.width) * placement.height);
      scaler.DrawBy(path, screen, colors, {0, 0, placement.width, placement.height}, place.data(), placement.width, false);
      for (int step = 0; step < 12; ++step) {
        ScreenBox box = platform::WholeScreen;
        switch (step % 4) {
          case 0:  // Scattered pixels, as the pixel fade sets them.
            box = {};
            for (int i = 0; i < 300; ++i) screen.Set(static_cast<int>(random() % ScreenWidth), static_cast<int>(random() % ScreenHeight), static_cast<std::uint8_t>(random()));
            break;
          case 1:  // A box.
            box = {static_cast<int>(random() % 700), static_cast<int>(random() % 500), 1 + static_cast<int>(random() % 100),
                   1 + static_cast<int>(random() % 100)};
            FillRandomly(screen, random, box);
            break;
          case 2: FillRandomly(screen, random); break;
          case 3: colors[random() % colors.size()] = random() & 0xFFFFFF; break;
        }
        const ScreenBox part = scaler.PlaceOf(box.Empty() ? platform::WholeScreen : box);
        scaler.DrawBy(path, screen, colors, part,
                      place.data() + static_cast<std::ptrdiff_t>(part.top) * placement.width + part.left, placement.width, true);
        PictureScaler fresh(placement);
        std::vector<std::uint32_t> whole(place.size());
        fresh.DrawBy(ScalingPath::Plain, screen, colors, {0, 0, placement.width, placement.height}, whole.data(),
                     placement.width, false);
        ASSERT_EQ(place, whole) << width << "x" << height << " step " << step << " path " << static_cast<int>(path);
      }
    }
  }
}

}  // namespace
