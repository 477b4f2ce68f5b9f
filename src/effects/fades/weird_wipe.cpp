// Each step draws a line to the square's outline in the turn's colour and erases, in colour 0,
// the line drawn one side (600 steps) earlier.
#include "effects/fades/weird_wipe.h"

#include <cstdint>

#include "platform/console.h"
#include "platform/graph.h"

namespace {

constexpr int PathLength = 2400;  // Points per turn, 600 a side.
constexpr int Side = 600;

struct Point {
  int x;
  int y;
};

// Point `step` (0..2399) of the path: left side down, bottom rightwards, right side up, top leftwards.
Point PathPoint(int step) {
  const int along = step % Side + 1;
  switch (step / Side) {
    case 0: return {100, along};
    case 1: return {100 + along, 600};
    case 2: return {700, 600 - along};
    default: return {700 - along, 0};
  }
}

}  // namespace

void WeirdWipe() {
  ClearViewPort();
  // Unsigned, so that it wraps instead of overflowing however long the wipe runs; 65536 is a
  // multiple of 256, so the colours reaching the screen keep their order across the wrap.
  std::uint16_t turnColor = 31;
  do {
    ++turnColor;
    for (int step = 0; step < PathLength; ++step) {
      const Point color = PathPoint(step);
      const Point erase = PathPoint((step + PathLength - Side) % PathLength);
      SetColor(turnColor);
      Line(400, 300, color.x, color.y);
      SetColor(0);
      Line(400, 300, erase.x, erase.y);
    }
  } while (!KeyPressed());
}
