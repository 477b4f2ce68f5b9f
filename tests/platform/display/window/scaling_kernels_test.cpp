// The scaling loops' vector path against their plain path, on every length and alignment where
// the vector loops change step: the unaligned head, whole streamed cache lines, the tail.
#include "platform/display/window/scaling_kernels.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

using platform::ScalingPath;

std::vector<std::uint32_t> RandomPixels(std::mt19937& random, std::size_t count) {
  std::vector<std::uint32_t> pixels(count);
  for (std::uint32_t& pixel : pixels) pixel = random() & 0xFFFFFF;
  return pixels;
}

class ScalingKernels : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!platform::ScalingPathAvailable(ScalingPath::Avx2)) GTEST_SKIP() << "no AVX2 on this processor or build";
  }
};

TEST_F(ScalingKernels, BlendDownAndCopyDownMatchThePlainLoopsAtEveryOffsetAndLength) {
  std::mt19937 random(41);
  const std::vector<std::uint32_t> upper = RandomPixels(random, 700), lower = RandomPixels(random, 700);
  for (const int count : {1, 7, 8, 9, 15, 16, 63, 64, 65, 100, 127, 128, 129, 300, 640}) {
    for (int offset = 0; offset < 16; ++offset) {  // Every place of the first pixel in a cache line.
      const std::uint32_t weight = random() % 256;
      std::vector<std::uint32_t> plain(700, 1), vector(700, 1);
      platform::BlendDown(ScalingPath::Plain, upper.data(), lower.data(), weight, count, plain.data() + offset);
      platform::BlendDown(ScalingPath::Avx2, upper.data(), lower.data(), weight, count, vector.data() + offset);
      platform::FinishPlace(ScalingPath::Avx2);
      EXPECT_EQ(plain, vector) << "blend, count " << count << " offset " << offset << " weight " << weight;
      platform::CopyDown(ScalingPath::Plain, upper.data(), count, plain.data() + offset);
      platform::CopyDown(ScalingPath::Avx2, upper.data(), count, vector.data() + offset);
      platform::FinishPlace(ScalingPath::Avx2);
      EXPECT_EQ(plain, vector) << "copy, count " << count << " offset " << offset;
    }
  }
}

// Taps of a picture stretched by 1.8, with a blend at every block edge, and groups built from
// them; one group in three is marked as not fitting, so both ways through a span are taken.
TEST_F(ScalingKernels, ScaleAcrossMatchesThePlainLoopForEverySpan) {
  std::mt19937 random(43);
  constexpr int Columns = 1440;
  std::vector<platform::ScaleTap> taps(Columns);
  for (int x = 0; x < Columns; ++x) {
    const int first = std::min(x * 5 / 9, 798);
    taps[x] = {first, x % 9 == 4 || x % 9 == 8 ? static_cast<std::int32_t>(random() % 255 + 1) : 0};
  }
  std::vector<platform::ColumnGroup> groups(Columns / platform::GroupWidth);
  for (std::size_t g = 0; g < groups.size(); ++g) {
    platform::ColumnGroup& group = groups[g];
    group.base = taps[g * 8].first;
    group.fits = g % 3 != 2;
    for (std::size_t i = 0; i < 8; ++i) {
      group.offsets[i] = static_cast<std::uint8_t>(taps[g * 8 + i].first - group.base);
      group.weights[i] = static_cast<std::uint8_t>(taps[g * 8 + i].weight);
      group.blends = group.blends || taps[g * 8 + i].weight > 0;
    }
  }
  const std::vector<std::uint32_t> expanded = RandomPixels(random, 800 + platform::GroupWidth);
  for (int trial = 0; trial < 200; ++trial) {
    const int from = static_cast<int>(random() % Columns);
    const int to = from + 1 + static_cast<int>(random() % (Columns - from));
    std::vector<std::uint32_t> plain(Columns), vector(Columns);
    platform::ScaleAcross(ScalingPath::Plain, expanded.data(), taps.data(), groups.data(), from, to, plain.data());
    platform::ScaleAcross(ScalingPath::Avx2, expanded.data(), taps.data(), groups.data(), from, to, vector.data());
    ASSERT_EQ(plain, vector) << "columns " << from << " to " << to;
  }
}

}  // namespace
