// Every raster primitive against its plain loop, with any int for every argument: the same
// pixels and the same count wherever the loop is short enough to run, and no fault anywhere.
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "fuzz_input.h"
#include "platform/driver/driver_file.h"
#include "platform/raster/circle.h"
#include "platform/raster/image.h"
#include "platform/raster/line.h"
#include "platform/raster/text.h"
#include "support/plain_raster.h"

namespace {

using platform::Surface;

// The loops are only run where they take at most this many steps; beyond it the primitive runs
// alone, which still checks it for faults and, through the fuzzer's time limit, for its cost.
constexpr long long MaxReferenceSteps = 1 << 18;

long long Span(int a, int b) { return std::llabs(static_cast<long long>(a) - b); }

void Check(bool same) {
  if (!same) std::abort();
}

void CheckSame(const Surface& drawn, int painted, const Surface& expected, int expectedPainted) {
  Check(painted == expectedPainted);
  Check(std::memcmp(drawn.Data(), expected.Data(), drawn.Size()) == 0);
}


}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Surface drawn, expected;
  fuzz::FuzzInput input(data, size);
  const std::uint8_t primitive = input.Byte();
  const std::uint8_t color = static_cast<std::uint8_t>(input.Byte() | 1);  // Never the background.
  drawn.Fill(0);
  expected.Fill(0);
  switch (primitive % 4) {
    case 0: {
      const int x1 = input.Int(), y1 = input.Int(), x2 = input.Int(), y2 = input.Int();
      const int painted = platform::DrawLine(drawn, x1, y1, x2, y2, color);
      if (Span(x1, x2) <= MaxReferenceSteps && Span(y1, y2) <= MaxReferenceSteps) {
        CheckSame(drawn, painted, expected, testing_support::PlainLine(expected, x1, y1, x2, y2, color));
      }
      break;
    }
    case 1: {
      const int cx = input.Int(), cy = input.Int(), radius = input.Int();
      platform::Aspect aspect;
      if (input.Byte() & 1) {
        aspect = {1 + (input.Byte() << 8 | input.Byte()) % platform::MaxAspectTerm,
                  1 + (input.Byte() << 8 | input.Byte()) % platform::MaxAspectTerm};
      }
      if (input.Byte() & 1) std::swap(aspect.x, aspect.y);
      const long long vertical = static_cast<long long>(radius) * aspect.x / aspect.y;
      const int painted = platform::DrawCircle(drawn, cx, cy, radius, color, aspect);
      if (radius <= MaxReferenceSteps && vertical <= MaxReferenceSteps) {
        CheckSame(drawn, painted, expected, testing_support::PlainOutline(expected, cx, cy, radius, color, aspect));
      }
      break;
    }
    case 2: {
      platform::DrawingState state;
      state.color = color;
      state.charSize = input.Byte() % (platform::MaxCharSize + 1);
      state.horizontal = static_cast<platform::HorizontalJustify>(input.Byte() % 3);
      state.vertical = static_cast<platform::VerticalJustify>(input.Byte() % 3);
      const int x = input.Int(), y = input.Int();
      const std::span<const std::uint8_t> rest = input.Rest();
      const std::string_view text(reinterpret_cast<const char*>(rest.data()), rest.size());
      const int painted = platform::DrawText(drawn, state, x, y, text);
      CheckSame(drawn, painted, expected, testing_support::PlainText(expected, state, x, y, text));
      break;
    }
    default: {
      const auto mode = static_cast<platform::PutMode>(input.Byte() % 5);
      const int x = input.Int(), y = input.Int();
      const std::uint8_t fill = input.Byte();
      drawn.Fill(fill);
      expected.Fill(fill);
      const std::span<const std::uint8_t> record = input.Rest();
      const int painted = platform::DrawImage(drawn, x, y, record, mode);
      CheckSame(drawn, painted, expected, testing_support::PlainImage(expected, x, y, record, mode));
      break;
    }
  }
  return 0;
}
