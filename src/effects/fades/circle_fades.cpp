// The radius is tested only after a falling run, so the last cycle always runs to its end,
// down past radius 1 into negative radii.
#include "effects/fades/circle_fades.h"

#include "platform/console.h"
#include "platform/graph.h"

void CircleRipple(std::int16_t firstColor, std::int16_t lastColor, std::int16_t startRadius) {
  std::int16_t radius = startRadius;
  do {
    for (std::int16_t color = firstColor; color <= lastColor; ++color) {
      SetColor(color);
      Circle(400, 300, radius);
      --radius;
    }
    for (std::int16_t color = lastColor; color >= firstColor; --color) {
      SetColor(color);
      Circle(400, 300, radius);
      --radius;
    }
  } while (radius >= 2);
}

void CircleFade() {
  CircleRipple(32, 65, 500);
  ReadKey();
}

void BwCircleFade() {
  CircleRipple(16, 31, 500);
  ReadKey();
}
