// Puts a test platform where the main menu leaves an effect, and reads back what the screen shows.
#pragma once

#include <set>
#include <string_view>
#include <utility>

#include "platform/raster/surface.h"
#include "support/test_platform.h"

namespace testing_support {

// Graphics open, justification centre/centre (the main menu sets it at every drawing), the given
// text size (1 until the tiny intro has run, 0 after), the trace emptied.
void EnterFromMenu(TestPlatform& test, int textSize = 1);

using PixelSet = std::set<std::pair<int, int>>;  // (x, y) pairs.

// The pixels a text lights, drawn by the platform's own text output on an empty screen, centred
// on (x, y) at size 1 unless told otherwise. Effects are checked against it so that their tests
// do not depend on the glyph shapes.
PixelSet TextPixels(int x, int y, std::string_view text, int horizontal = 1, int vertical = 1, int textSize = 1);

PixelSet LitPixels(const platform::Surface& screen);  // Every pixel that is not colour 0.

PixelSet Minus(const PixelSet& a, const PixelSet& b);
PixelSet Union(const PixelSet& a, const PixelSet& b);

// Codes still waiting in the key buffer, taken out in order.
std::string WaitingCodes(TestPlatform& test);

}  // namespace testing_support
