// Four phases: 21 flashes at size 5, a shrink from 5 to 0, a spray of dots on black, a key.
#include "effects/text/tiny_intro.h"

#include "platform/console.h"
#include "platform/graph.h"
#include "platform/runtime.h"
#include "shell/globals.h"

namespace {

constexpr const char* Signature = "Dromb Productions";
constexpr int SignatureX = 400;
constexpr int SignatureY = 300;

void FlashPhase() {
  for (ColorCounter = 0; ColorCounter <= 20; ++ColorCounter) {
    ClearViewPort();
    SetColor(32 + Random(18));
    SetTextStyle(0, 0, 5);
    OutTextXY(SignatureX, SignatureY, Signature);
    Delay(10);
    SetTextStyle(0, 0, 1);
  }
}

// Each pass first paints the signature black at the size still in force, erasing the last pass.
void ShrinkPhase() {
  for (ColorCounter = 5; ColorCounter >= 0; --ColorCounter) {
    SetColor(0);
    OutTextXY(SignatureX, SignatureY, Signature);
    SetTextStyle(0, 0, ColorCounter);
    SetColor(4);
    OutTextXY(SignatureX, SignatureY, Signature);
    Delay(40);
  }
}

// Dots land only on black pixels; the colour is drawn from the generator only when one lands.
void SprayPhase() {
  ColorCounter = 0;
  while (ColorCounter < 3000) {
    ++ColorCounter;
    const int x = Random(800);
    const int y = Random(600);
    if (GetPixel(x, y) == 0) PutPixel(x, y, 32 + Random(40));
  }
}

}  // namespace

void TinyIntro() {
  FlashPhase();
  ShrinkPhase();
  SprayPhase();
  OutTextXY(SignatureX, SignatureY, Signature);
  ReadKey();
}
