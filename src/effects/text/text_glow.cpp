// Redraws the message through the grey ramp, black to white and back, testing for a key only
// after each cycle's last black step.
#include "effects/text/text_glow.h"

#include "platform/console.h"
#include "platform/graph.h"
#include "shell/globals.h"

void GlowStep() {
  SetColor(ColorCounter);
  OutTextXY(400, 300, "This is only a test, please do not be alarmed.");
  Delay(50);
}

void TextGlow() {
  ClearViewPort();
  SetTextJustify(1, 1);
  do {
    ColorCounter = 16;
    GlowStep();
    while (ColorCounter != 31) {
      ++ColorCounter;
      GlowStep();
    }
    ColorCounter = 31;
    GlowStep();
    while (ColorCounter != 16) {
      --ColorCounter;
      GlowStep();
    }
  } while (!KeyPressed());
}
