// The line sets every line benchmark draws, the same for us and for each reference.
#pragma once

#include <span>
#include <vector>

namespace bench {

struct LineCase {
  int x1, y1, x2, y2;
};

enum class LineSet {
  Short,    // 4 to 16 pixels long, any direction, on the screen
  Long,     // from near one edge to near the opposite one, any direction
  Clipped,  // both ends off the screen, some thousands of pixels away, crossing it
  Fan,      // the weird wipe's 2,400 lines from the centre to the square's outline
  Vertical,  // top to bottom at random columns: no arithmetic, a new cache line every pixel
};

std::span<const LineCase> LinesOf(LineSet set);
const char* NameOf(LineSet set);

}  // namespace bench
