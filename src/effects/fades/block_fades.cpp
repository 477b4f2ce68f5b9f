// Rising and falling runs of blocks, both end colours drawn twice, the key tested once a cycle.
#include "effects/fades/block_fades.h"

#include <cstdint>

#include "effects/block_text.h"
#include "platform/console.h"
#include "platform/graph.h"
#include "platform/runtime.h"
#include "shell/globals.h"

namespace {

// Each run stops on its end colour, so the counter is left at the low colour after a cycle.
void BlockCycles(std::int16_t lowColor, std::int16_t highColor) {
  do {
    ColorCounter = lowColor;
    PlotRandomBlock();
    while (ColorCounter != highColor) {
      ++ColorCounter;
      PlotRandomBlock();
    }
    ColorCounter = highColor;
    PlotRandomBlock();
    while (ColorCounter != lowColor) {
      --ColorCounter;
      PlotRandomBlock();
    }
  } while (!KeyPressed());
}

}  // namespace

void PlotRandomBlock() {
  SetColor(ColorCounter);
  const int x = Random(800);  // x is always taken before y.
  const int y = Random(600);
  OutTextXY(x, y, BlockText);
}

void ColorFade() { BlockCycles(32, 60); }

void GrayFade() { BlockCycles(16, 31); }
