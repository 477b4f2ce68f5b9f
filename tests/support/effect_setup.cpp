// The menu's hand-over state for effect tests, and pixel sets for comparing screens.
#include "support/effect_setup.h"

#include <algorithm>
#include <iterator>

#include "platform/graph.h"
#include "platform/raster/text.h"

namespace testing_support {

// Brings a test platform to the point where an effect begins, and turns screens into ordered sets
// of lit pixels that tests can compare. Graphics opens before the text settings are made, and the
// trace is cleared last so that none of this setup shows in it. TextPixels draws on a surface of
// its own and passes it to LitPixels, so the platform under test is untouched.
void EnterFromMenu(TestPlatform& test, int textSize) {
  test.OpenGraphics();
  SetTextJustify(1, 1);
  if (textSize != 1) SetTextStyle(0, 0, textSize);
  test.ClearTrace();
}

PixelSet TextPixels(int x, int y, std::string_view text, int horizontal, int vertical, int textSize) {
  platform::Surface surface;
  platform::DrawingState state;
  // Any colour but 0 would do, because LitPixels counts whatever differs from 0.
  state.color = 1;
  state.horizontal = static_cast<platform::HorizontalJustify>(horizontal);
  state.vertical = static_cast<platform::VerticalJustify>(vertical);
  state.charSize = textSize;
  platform::DrawText(surface, state, x, y, text);
  return LitPixels(surface);
}

PixelSet LitPixels(const platform::Surface& screen) {
  PixelSet lit;
  for (int y = 0; y < platform::ScreenHeight; ++y) {
    for (int x = 0; x < platform::ScreenWidth; ++x) {
      if (screen.At(x, y) != 0) lit.emplace(x, y);
    }
  }
  return lit;
}

PixelSet Minus(const PixelSet& a, const PixelSet& b) {
  PixelSet result;
  // set_difference needs both inputs sorted, which std::set guarantees. Results come out
  // ascending, so the end hint stays right.
  std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::inserter(result, result.end()));
  return result;
}

PixelSet Union(const PixelSet& a, const PixelSet& b) {
  PixelSet result = a;
  result.insert(b.begin(), b.end());
  return result;
}

std::string WaitingCodes(TestPlatform& test) {
  std::string codes;
  while (test.Get().Keys().HasCode()) codes += static_cast<char>(test.Get().Keys().TakeCode());
  return codes;
}

}  // namespace testing_support
