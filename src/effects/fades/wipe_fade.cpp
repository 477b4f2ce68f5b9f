// Four sweeps from the centre to a frame one pixel beyond the right and bottom edges; each sweep
// starts on the corner where the one before ended.
#include "effects/fades/wipe_fade.h"

#include <cstdint>

#include "platform/graph.h"
#include "platform/runtime.h"

void WipeFade() {
  Randomize();
  SetColor(Random(20) + 32);
  std::int16_t x = 800;
  std::int16_t y = 0;
  for (y = 0; y <= 600; ++y) Line(400, 300, x, y);  // Right edge, downwards.
  y = 600;
  for (x = 800; x >= 0; --x) Line(400, 300, x, y);  // Bottom edge, leftwards.
  x = 0;
  for (y = 600; y >= 0; --y) Line(400, 300, x, y);  // Left edge, upwards.
  y = 0;
  for (x = 0; x <= 800; ++x) Line(400, 300, x, y);  // Top edge, rightwards.
}
