// The API's per-call cost: ClearViewPort, PutImage, PutPixel and GetPixel beside the plain memory
// operation each one comes down to, and OutTextXY per character.
#include <cstring>
#include <random>
#include <string_view>
#include <vector>

#include "effects/pictures/sprite_images.h"
#include "figure_table.h"
#include "bench_platform.h"
#include "platform/graph.h"
#include "registrations.h"

namespace bench {
namespace {

constexpr int PixelBatch = 1024;

struct PixelPoint {
  int x, y;
};

const std::vector<PixelPoint>& ScatteredPoints() {
  static const std::vector<PixelPoint> points = [] {
    std::mt19937 random(4);
    std::uniform_int_distribution<int> x(0, 799), y(0, 599);
    std::vector<PixelPoint> made(PixelBatch);
    for (PixelPoint& p : made) p = {x(random), y(random)};
    return made;
  }();
  return points;
}

void ClearThroughApi(benchmark::State& state) {
  TestPlatform session(BenchOptions());
  for (auto _ : state) {
    ClearViewPort();
    benchmark::ClobberMemory();
  }
}

void ClearWithMemset(benchmark::State& state) {
  TestPlatform session(BenchOptions());
  std::uint8_t* pixels = session.Screen().Row(0);
  for (auto _ : state) {
    benchmark::DoNotOptimize(pixels);
    std::memset(pixels, 0, 800 * 600);
    benchmark::ClobberMemory();
  }
}

constexpr int ImageX = 384;
constexpr int ImageY = 284;

void PutImageThroughApi(benchmark::State& state) {
  TestPlatform session(BenchOptions());
  for (auto _ : state) {
    PutImage(ImageX, ImageY, SpriteA, CopyPut);
    benchmark::ClobberMemory();
  }
}

// The rows of the record, copied one by one; the width comes from the record, as it must.
void PutImageWithMemcpy(benchmark::State& state) {
  TestPlatform session(BenchOptions());
  std::uint8_t* pixels = session.Screen().Row(0);
  for (auto _ : state) {
    const std::uint8_t* record = SpriteA.data();
    benchmark::DoNotOptimize(record);
    const std::size_t width = static_cast<std::size_t>(record[0] | (record[1] << 8)) + 1;
    const int height = (record[2] | (record[3] << 8)) + 1;
    const std::uint8_t* source = record + 4;
    for (int row = 0; row < height; ++row, source += width) {
      std::memcpy(pixels + (ImageY + row) * 800 + ImageX, source, width);
    }
    benchmark::ClobberMemory();
  }
}

void PutPixelThroughApi(benchmark::State& state) {
  TestPlatform session(BenchOptions());
  const std::vector<PixelPoint>& points = ScatteredPoints();
  for (auto _ : state) {
    for (int i = 0; i < PixelBatch; ++i) PutPixel(points[i].x, points[i].y, i);
    benchmark::ClobberMemory();
  }
}

void PutPixelWithStore(benchmark::State& state) {
  TestPlatform session(BenchOptions());
  std::uint8_t* pixels = session.Screen().Row(0);
  const std::vector<PixelPoint>& points = ScatteredPoints();
  for (auto _ : state) {
    benchmark::DoNotOptimize(pixels);
    for (int i = 0; i < PixelBatch; ++i) pixels[points[i].y * 800 + points[i].x] = static_cast<std::uint8_t>(i);
    benchmark::ClobberMemory();
  }
}

void GetPixelThroughApi(benchmark::State& state) {
  TestPlatform session(BenchOptions());
  const std::vector<PixelPoint>& points = ScatteredPoints();
  for (auto _ : state) {
    int sum = 0;
    for (int i = 0; i < PixelBatch; ++i) sum += GetPixel(points[i].x, points[i].y);
    benchmark::DoNotOptimize(sum);
  }
}

void GetPixelWithLoad(benchmark::State& state) {
  TestPlatform session(BenchOptions());
  const std::uint8_t* pixels = session.Screen().Row(0);
  const std::vector<PixelPoint>& points = ScatteredPoints();
  for (auto _ : state) {
    benchmark::DoNotOptimize(pixels);
    int sum = 0;
    for (int i = 0; i < PixelBatch; ++i) sum += pixels[points[i].y * 800 + points[i].x];
    benchmark::DoNotOptimize(sum);
  }
}

constexpr std::string_view SmallText = "This is only a test, please do not be alarmed.";
constexpr std::string_view LargeText = "Dromb Productions";

void TextThroughApi(benchmark::State& state, int size, std::string_view text) {
  TestPlatform session(BenchOptions());
  SetTextStyle(0, 0, size);
  SetColor(40);
  for (auto _ : state) {
    OutTextXY(10, 100, text);
    benchmark::ClobberMemory();
  }
}

}  // namespace

void RegisterApiBenchmarks() {
  Register("clear/ours", 1, ClearThroughApi);
  Register("clear/memset", 1, ClearWithMemset);
  Register("putimage/ours", 1, PutImageThroughApi);
  Register("putimage/memcpy", 1, PutImageWithMemcpy);
  Register("putpixel/ours", PixelBatch, PutPixelThroughApi);
  Register("putpixel/store", PixelBatch, PutPixelWithStore);
  Register("getpixel/ours", PixelBatch, GetPixelThroughApi);
  Register("getpixel/load", PixelBatch, GetPixelWithLoad);
  Register("text/size1/ours", static_cast<int>(SmallText.size()),
           [](benchmark::State& state) { TextThroughApi(state, 1, SmallText); });
  Register("text/size5/ours", static_cast<int>(LargeText.size()),
           [](benchmark::State& state) { TextThroughApi(state, 5, LargeText); });

  AddFigure({"ClearViewPort vs memset 480,000 B", "clear/ours", "clear/memset", {Target::Kind::RatioAtMost, 1.2}});
  AddFigure({"PutImage 32x32 vs memcpy of 32 rows", "putimage/ours", "putimage/memcpy",
             {Target::Kind::RatioAtMost, 1.5}});
  AddFigure({"PutPixel per call vs plain store", "putpixel/ours", "putpixel/store",
             {Target::Kind::DifferenceAtMost, 2.0}});
  AddFigure({"GetPixel per call vs plain load", "getpixel/ours", "getpixel/load", {}});
  AddFigure({"OutTextXY per character, size 1", "text/size1/ours", "", {}});
  AddFigure({"OutTextXY per character, size 5", "text/size5/ours", "", {}});
}

}  // namespace bench
