// The car runs left from the right edge, turns at x = 0 within the same frame and runs back;
// the tank moves right one pixel every second frame.
#include "effects/pictures/sprite_movement.h"

#include <cstdint>

#include "effects/pictures/sprite_images.h"
#include "platform/graph.h"

void SpriteMovement() {
  ClearViewPort();
  std::uint16_t carX = 800;
  bool movingLeft = true;
  for (std::int16_t frame = 0; frame <= 1600; ++frame) {
    PutImage(carX, 350, SpriteA, CopyPut);
    PutImage(frame / 2, 200, SpriteB, CopyPut);
    if (movingLeft) --carX;
    if (carX == 0) movingLeft = false;
    if (!movingLeft) ++carX;
  }
  ClearViewPort();
}
