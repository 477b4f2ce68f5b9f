// x, y and colour are drawn from the generator in that order; the key is tested after every pixel.
#include "effects/fades/pixel_fade.h"

#include "platform/console.h"
#include "platform/graph.h"
#include "platform/runtime.h"

void PixelFade() {
  do {
    const int x = Random(800);
    const int y = Random(600);
    const int color = Random(30) + 32;
    PutPixel(x, y, color);
  } while (!KeyPressed());
}
