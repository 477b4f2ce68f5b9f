// The API's per-call cost: ClearViewPort, PutImage, PutPixel and GetPixel beside the plain memory
// operation each one comes down to, and OutTextXY per character beside the plain text loop.
#include <cstring>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "effects/pictures/sprite_images.h"
#include "figure_table.h"
#include "bench_platform.h"
#include "platform/graph.h"
#include "platform/raster/image.h"
#include "registrations.h"
#include "support/plain_raster.h"

namespace bench {
namespace {

// Each pixel benchmark makes this many calls per iteration and is registered with the same count,
// so the table divides an iteration's time by 1,024 to get the cost of one call. The pixel loops
// index the point list up to this bound without a check.
constexpr int PixelBatch = 1024;

struct PixelPoint {
  int x, y;
};

// The list is built once, on the first call, from a fixed seed, so the API loops and their plain
// references visit the same pixels in the same order. Callers fetch it before their timed loop,
// which keeps its construction out of the measurement. Both ranges are inclusive and stay on the
// 800 x 600 screen: the largest offset a plain loop can form is 599 * 800 + 799 = 479,999, the
// last pixel.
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
    // Tells the compiler that memory may be read here, so it cannot drop the drawing as
    // overwritten by the next iteration.
    benchmark::ClobberMemory();
  }
}

void ClearWithMemset(benchmark::State& state) {
  TestPlatform session(BenchOptions());
  // The memset runs on from this address through the whole screen, which relies on the rows lying
  // back to back, 800 bytes each.
  std::uint8_t* pixels = session.Screen().Row(0);
  for (auto _ : state) {
    benchmark::DoNotOptimize(pixels);
    std::memset(pixels, 0, 800 * 600);
    benchmark::ClobberMemory();
  }
}

// Centres a 32 x 32 sprite: (800 - 32) / 2 = 384 and (600 - 32) / 2 = 284. The sprite lies fully
// on the screen, which the raw copies need because they do no clipping.
constexpr int ImageX = 384;
constexpr int ImageY = 284;

void PutImageThroughApi(benchmark::State& state) {
  TestPlatform session(BenchOptions());
  for (auto _ : state) {
    PutImage(ImageX, ImageY, SpriteA, CopyPut);
    benchmark::ClobberMemory();
  }
}

// The floor for a sprite of a size known in advance: 32 rows of two 16-byte copies, inline.
constexpr int SpriteSide = 32;

// Skips the record's 4-byte size header without reading it, so it fits only a 32 x 32 sprite. Row
// 0 lands at offset 284 * 800 + 384 = 227,584 and each further row 800 bytes on, while the source
// advances by 32.
void CopySpriteInline(std::uint8_t* pixels, const std::uint8_t* record) {
  const std::uint8_t* source = record + 4;
  for (int row = 0; row < SpriteSide; ++row, source += SpriteSide) {
    std::uint8_t* target = pixels + (ImageY + row) * 800 + ImageX;
    // The constant length lets the compiler turn each copy into a plain load and store instead of
    // a library call.
    std::memcpy(target, source, 16);
    std::memcpy(target + 16, source + 16, 16);
  }
}

void PutImageInline(benchmark::State& state) {
  TestPlatform session(BenchOptions());
  std::uint8_t* pixels = session.Screen().Row(0);
  for (auto _ : state) {
    const std::uint8_t* record = SpriteA.data();
    // Hides where the pointer leads, so the compiler cannot build the sprite's known bytes into
    // the copy.
    benchmark::DoNotOptimize(record);
    CopySpriteInline(pixels, record);
    benchmark::ClobberMemory();
  }
}

// The raster's image copy alone, without the API's guard, trace test and virtual time.
void PutImageInRaster(benchmark::State& state) {
  // DrawImage takes its target as an argument, so a bare surface is enough and no session is
  // opened.
  platform::Surface surface;
  for (auto _ : state) {
    platform::DrawImage(surface, ImageX, ImageY, SpriteA, platform::PutMode::Copy);
    benchmark::ClobberMemory();
  }
}

// The rows of the record, copied one by one by libc; the width comes from the record.
void PutImageWithMemcpy(benchmark::State& state) {
  TestPlatform session(BenchOptions());
  std::uint8_t* pixels = session.Screen().Row(0);
  for (auto _ : state) {
    const std::uint8_t* record = SpriteA.data();
    benchmark::DoNotOptimize(record);
    // The header holds width and height less one, each as 16 bits with the low byte first: bytes
    // 31 and 0 give 31 + 1 = 32.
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
    // The cast keeps the low byte of the index, so the batch runs through all 256 values four
    // times; index 300 stores 44.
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
    // Makes the sum count as used; otherwise reads whose result goes nowhere could be removed.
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
// The size becomes part of the benchmark name, and the figures below spell out text/size1 and
// text/size5. A size changed only here would leave its figure without a result, and the table
// would skip that row. Two cases of one size would share a name.
constexpr std::pair<int, std::string_view> TextCases[] = {{1, SmallText}, {5, LargeText}};

constexpr int TextX = 10;
constexpr int TextY = 100;
constexpr int TextColor = 40;

void TextThroughApi(benchmark::State& state, int size, std::string_view text) {
  TestPlatform session(BenchOptions());
  // OutTextXY is given only a position and the text, so size and colour are set beforehand, once
  // and outside the timing.
  SetTextStyle(0, 0, size);
  SetColor(TextColor);
  for (auto _ : state) {
    OutTextXY(TextX, TextY, text);
    benchmark::ClobberMemory();
  }
}

// Gives the plain loop the size and colour that the API benchmark sets through SetTextStyle and
// SetColor; the other fields keep their defaults. CheckApiPeers uses it too, so the state it
// compares is the state that is timed.
platform::DrawingState TextState(int size) {
  platform::DrawingState state;
  state.charSize = size;
  state.color = TextColor;
  return state;
}

void TextWithPlainLoop(benchmark::State& state, int size, std::string_view text) {
  platform::Surface surface;
  const platform::DrawingState drawing = TextState(size);
  for (auto _ : state) {
    testing_support::PlainText(surface, drawing, TextX, TextY, text);
    benchmark::ClobberMemory();
  }
}

}  // namespace

// Draws each job both ways and compares whole screens, so a stray pixel outside the sprite or text
// counts as a difference too. It returns a message for the first mismatch and an empty string when
// all agree; main times nothing after a message.
std::string CheckApiPeers() {
  TestPlatform session(BenchOptions());
  platform::Surface expected;
  PutImage(ImageX, ImageY, SpriteA, CopyPut);
  CopySpriteInline(expected.Row(0), SpriteA.data());
  if (!SameScreen(session.Screen(), expected)) return "the inline sprite copy differs from PutImage";
  for (const auto& [size, text] : TextCases) {
    // Removes the sprite or the previous text, which would otherwise show up as a difference from
    // the fresh surface below.
    ClearViewPort();
    SetTextStyle(0, 0, size);
    SetColor(TextColor);
    OutTextXY(TextX, TextY, text);
    platform::Surface plain;
    testing_support::PlainText(plain, TextState(size), TextX, TextY, text);
    if (!SameScreen(session.Screen(), plain)) return "the plain text loop differs from OutTextXY at size " + std::to_string(size);
  }
  return "";
}

void RegisterApiBenchmarks() {
  Register("clear/ours", 1, ClearThroughApi);
  Register("clear/memset", 1, ClearWithMemset);
  Register("putimage/ours", 1, PutImageThroughApi);
  Register("putimage/inline", 1, PutImageInline);
  Register("putimage/raster", 1, PutImageInRaster);
  Register("putimage/memcpy", 1, PutImageWithMemcpy);
  Register("putpixel/ours", PixelBatch, PutPixelThroughApi);
  Register("putpixel/store", PixelBatch, PutPixelWithStore);
  Register("getpixel/ours", PixelBatch, GetPixelThroughApi);
  Register("getpixel/load", PixelBatch, GetPixelWithLoad);
  for (const auto& [size, text] : TextCases) {
    const std::string base = "text/size" + std::to_string(size);
    // Text is reported per character: the time of one call is divided by 46 for the small text and
    // by 17 for the large one.
    const int characters = static_cast<int>(text.size());
    // The captures are copies because the body runs after this function has returned; the views
    // stay valid since they point to string literals.
    Register(base + "/ours", characters, [size, text](benchmark::State& state) { TextThroughApi(state, size, text); });
    Register(base + "/plain", characters,
             [size, text](benchmark::State& state) { TextWithPlainLoop(state, size, text); });
  }

  AddFigure({"ClearViewPort vs memset 480,000 B", "clear/ours", "clear/memset", {Target::Kind::RatioAtMost, 1.2}});
  AddFigure({"PutImage 32x32 vs inline copy of 32 rows", "putimage/ours", "putimage/inline",
             {Target::Kind::RatioAtMost, 1.1}});
  AddFigure({"PutImage 32x32, raster only, vs inline copy", "putimage/raster", "putimage/inline", {}});
  AddFigure({"PutImage 32x32 vs memcpy of 32 rows", "putimage/ours", "putimage/memcpy", {}});
  // This limit is a difference, not a ratio: if the plain store took 0.5 ns, a call could take up
  // to 2.5 ns and still pass.
  AddFigure({"PutPixel per call vs plain store", "putpixel/ours", "putpixel/store",
             {Target::Kind::DifferenceAtMost, 2.0}});
  AddFigure({"GetPixel per call vs plain load", "getpixel/ours", "getpixel/load", {}});
  AddFigure({"OutTextXY per character, size 1, vs plain loop", "text/size1/ours", "text/size1/plain", {}});
  AddFigure({"OutTextXY per character, size 5, vs plain loop", "text/size5/ours", "text/size5/plain", {}});
}

}  // namespace bench
