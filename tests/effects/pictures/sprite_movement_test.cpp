// Sprite movement: the positions frame by frame, the turn at x = 0, the edges, no key read.
#include "effects/pictures/sprite_movement.h"

#include <gtest/gtest.h>

#include <optional>

#include "effects/pictures/sprite_images.h"
#include "platform/graph.h"
#include "support/effect_setup.h"
#include "support/png_reader.h"
#include "support/trace_reading.h"

namespace {

using testing_support::Call;
using testing_support::EnterFromMenu;
using testing_support::IndexedImage;
using testing_support::LitPixels;
using testing_support::ReadIndexedPng;
using testing_support::TestPlatform;
using testing_support::WaitingCodes;

constexpr int Frames = 1601;

// The car's x in frame n: 800 - n on the way left down to 1 (frame 799), then n - 799 from 1
// (frame 800, the turn) up to 801.
int CarX(int n) { return n <= 799 ? 800 - n : n - 799; }
int TankX(int n) { return n / 2; }

std::string Put(int x, int y) { return Call("PutImage", {x, y}) + " 32x32 0"; }

TEST(SpriteMovement, PutsBothSpritesOnceAFrameForEveryFrameBetweenTwoClears) {
  TestPlatform test({.script = "x y"});
  EnterFromMenu(test);
  ASSERT_EQ(test.Run(SpriteMovement), std::nullopt);
  const std::vector<std::string> lines = test.TraceLines();
  ASSERT_EQ(lines.size(), 2u + 2u * Frames);
  EXPECT_EQ(lines.front(), "ClearViewPort");
  EXPECT_EQ(lines.back(), "ClearViewPort");
  for (int n = 0; n < Frames; ++n) {
    ASSERT_EQ(lines[1 + 2 * static_cast<std::size_t>(n)], Put(CarX(n), 350)) << "frame " << n;
    ASSERT_EQ(lines[2 + 2 * static_cast<std::size_t>(n)], Put(TankX(n), 200)) << "frame " << n;
  }
  EXPECT_EQ(WaitingCodes(test), "xy") << "no key is read";
  EXPECT_TRUE(LitPixels(test.Screen()).empty()) << "the screen is cleared at the end";
}

struct Frame {
  int n, carX, tankX;
  friend void PrintTo(const Frame& frame, std::ostream* os) { *os << "frame " << frame.n; }
};

class SpriteFrames : public ::testing::TestWithParam<Frame> {};

TEST_P(SpriteFrames, PutTheSpritesWhereTheTimetableSays) {
  TestPlatform test;
  EnterFromMenu(test);
  test.Run(SpriteMovement);
  const std::vector<std::string> lines = test.TraceLines();
  const auto n = static_cast<std::size_t>(GetParam().n);
  ASSERT_LT(2 + 2 * n, lines.size());
  EXPECT_EQ(lines[1 + 2 * n], Put(GetParam().carX, 350));
  EXPECT_EQ(lines[2 + 2 * n], Put(GetParam().tankX, 200));
}

INSTANTIATE_TEST_SUITE_P(SpriteMovement, SpriteFrames,
                         ::testing::Values(Frame{0, 800, 0}, Frame{1, 799, 0}, Frame{2, 798, 1}, Frame{31, 769, 15},
                                           Frame{32, 768, 16}, Frame{798, 2, 399},
                                           Frame{799, 1, 399},  // The turn: x falls to 0 and rises to 1 in one frame.
                                           Frame{800, 1, 400}, Frame{801, 2, 400}, Frame{1537, 738, 768},
                                           Frame{1538, 739, 769}, Frame{1567, 768, 783}, Frame{1568, 769, 784},
                                           Frame{1599, 800, 799}, Frame{1600, 801, 800}));

// Where the last picture of each sprite stands once frame n has been put. A put past the right
// edge draws nothing, so the last whole picture stays; the car is first drawn in frame 32.
std::optional<int> CarPicture(int n) {
  if (n < 32) return std::nullopt;
  if (n >= 1568) return 768;
  return CarX(n);
}
std::optional<int> TankPicture(int n) {
  if (n < 0) return std::nullopt;
  return std::min(TankX(n), 768);
}

// The x of the one copy of `record` in the band y .. y + 31, nullopt for an empty band. Fails
// when the band holds anything else: part of a sprite, a trail, a stray pixel.
std::optional<int> SpriteInBand(const IndexedImage& image, const SpriteRecord& record, int bandY) {
  int firstLit = -1;
  for (int x = 0; x < image.width && firstLit < 0; ++x) {
    for (int y = bandY; y < bandY + 32; ++y) {
      if (image.At(x, y) != 0) firstLit = x;
    }
  }
  if (firstLit < 0) return std::nullopt;
  int recordFirstLit = 32;
  for (int column = 0; column < 32; ++column) {
    for (int row = 0; row < 32; ++row) {
      if (record[4 + 32 * row + column] != 0) recordFirstLit = std::min(recordFirstLit, column);
    }
  }
  const int spriteX = firstLit - recordFirstLit;
  for (int y = bandY; y < bandY + 32; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const bool inside = x >= spriteX && x < spriteX + 32;
      const int expected = inside ? record[4 + 32 * (y - bandY) + (x - spriteX)] : 0;
      if (image.At(x, y) != expected) {
        ADD_FAILURE() << "band " << bandY << " pixel " << x << "," << y << " is " << int{image.At(x, y)};
        return -1;
      }
    }
  }
  return spriteX;
}

// Snapshots taken part way through the run: each shows the car whole on its band and the tank
// whole on its band, at the positions of one frame, with no trails and nothing anywhere else.
TEST(SpriteMovement, MidRunScreensShowWholeSpritesOfOneFrameWithoutTrails) {
  // The virtual time the frames take, between the two clears.
  platform::VirtualNanos start = 0;
  platform::VirtualNanos duration = 0;
  {
    TestPlatform timing;
    EnterFromMenu(timing);
    const platform::VirtualNanos before = timing.Get().Clock().Now();
    ClearViewPort();
    const platform::VirtualNanos clear = timing.Get().Clock().Now() - before;
    const platform::VirtualNanos runStart = timing.Get().Clock().Now();
    timing.Run(SpriteMovement);
    duration = timing.Get().Clock().Now() - runStart - 2 * clear;
    start = before + clear;  // The platform below starts the run at `before`, without the extra clear.
  }
  const std::filesystem::path directory = testing_support::MakeTempDirectory();
  std::string script;
  std::vector<std::filesystem::path> shots;
  long long previousMillis = 0;
  for (const double fraction : {0.01, 0.2, 0.45, 0.5, 0.7, 0.96, 0.99, 0.999}) {
    const long long millis = static_cast<long long>((static_cast<double>(start) + fraction * static_cast<double>(duration)) / 1e6);
    if (millis <= previousMillis) continue;
    shots.push_back(directory / ("frame-" + std::to_string(shots.size()) + ".png"));
    script += " +" + std::to_string(millis - previousMillis) + " shot:" + shots.back().string();
    previousMillis = millis;
  }
  ASSERT_GE(shots.size(), 4u) << "the run is too short to look into";
  {
    TestPlatform test({.script = script, .trace = false});
    EnterFromMenu(test);
    test.Run(SpriteMovement);
  }
  int previousFrame = -1;
  for (const std::filesystem::path& shot : shots) {
    SCOPED_TRACE(shot.filename().string());
    const IndexedImage image = ReadIndexedPng(shot);
    const std::optional<int> car = SpriteInBand(image, SpriteA, 350);
    const std::optional<int> tank = SpriteInBand(image, SpriteB, 200);
    for (int y = 0; y < image.height; ++y) {
      if ((y >= 200 && y < 232) || (y >= 350 && y < 382)) continue;
      for (int x = 0; x < image.width; ++x) ASSERT_EQ(image.At(x, y), 0) << x << "," << y;
    }
    // The shot falls after the car's put of some frame n, before or after the tank's.
    int frame = -1;
    for (int n = std::max(previousFrame, 0); n < Frames && frame < 0; ++n) {
      if (car == CarPicture(n) && (tank == TankPicture(n) || tank == TankPicture(n - 1))) frame = n;
    }
    EXPECT_GE(frame, 0) << "car " << car.value_or(-1) << " tank " << tank.value_or(-1) << " fit no frame";
    previousFrame = frame;
  }
  std::filesystem::remove_all(directory);
}

}  // namespace
