// 33 one-letter slides, upper and lower row in turn, then a key.
#include "effects/text/text_movement.h"

#include <array>

#include "platform/console.h"
#include "platform/graph.h"

namespace {

constexpr std::int16_t UpperRow = 170;
constexpr std::int16_t LowerRow = 470;

struct Slide {
  std::int16_t y;
  const char* letter;
  std::int16_t startX;
  std::int16_t endX;
  std::int16_t color;
};

// The upper line builds "Is this neat or what ?" from its left end, entering at the right edge;
// the lower line builds "Dromb Productions" from its right end, entering at the left edge.
constexpr std::array<Slide, 33> Slides = {{
    {UpperRow, "I", 800, 172, 33}, {LowerRow, "s", 0, 428, 62}, {UpperRow, "s", 800, 180, 34},
    {LowerRow, "n", 0, 420, 60},   {UpperRow, "t", 800, 196, 35}, {LowerRow, "o", 0, 412, 58},
    {UpperRow, "h", 800, 204, 36}, {LowerRow, "i", 0, 404, 56},   {UpperRow, "i", 800, 212, 37},
    {LowerRow, "t", 0, 396, 54},   {UpperRow, "s", 800, 220, 38}, {LowerRow, "c", 0, 388, 52},
    {UpperRow, "n", 800, 236, 39}, {LowerRow, "u", 0, 380, 50},   {UpperRow, "e", 800, 244, 40},
    {LowerRow, "d", 0, 372, 48},   {UpperRow, "a", 800, 252, 41}, {LowerRow, "o", 0, 364, 46},
    {UpperRow, "t", 800, 260, 42}, {LowerRow, "r", 0, 356, 44},   {UpperRow, "o", 800, 276, 43},
    {LowerRow, "P", 0, 348, 42},   {UpperRow, "r", 800, 284, 44}, {LowerRow, "b", 0, 332, 40},
    {UpperRow, "w", 800, 300, 45}, {LowerRow, "m", 0, 324, 38},   {UpperRow, "h", 800, 308, 46},
    {LowerRow, "o", 0, 316, 36},   {UpperRow, "a", 800, 316, 47}, {LowerRow, "r", 0, 308, 34},
    {UpperRow, "t", 800, 324, 48}, {LowerRow, "D", 0, 300, 32},   {UpperRow, "?", 800, 340, 49},
}};

}  // namespace

// The position just left is erased after the text is drawn at its new one, so nothing is
// erased at the first position and the one before the end is never erased.
void SlideText(std::int16_t startX, std::int16_t y, std::int16_t endX, std::int16_t bkColor, std::int16_t color,
               std::string_view text) {
  SetBkColor(bkColor);
  SetColor(color);
  if (startX < endX) {
    for (int x = startX; x <= endX; ++x) {
      OutTextXY(x, y, text);
      if (x > startX && x < endX) {
        SetColor(bkColor);
        OutTextXY(x - 1, y, text);
        SetColor(color);
      }
      Delay(0);
    }
  } else if (startX > endX) {
    for (int x = startX; x >= endX; --x) {
      OutTextXY(x, y, text);
      if (x < startX && x > endX) {
        SetColor(bkColor);
        OutTextXY(x + 1, y, text);
        SetColor(color);
      }
      Delay(0);
    }
  }
}

void TextMovement() {
  ClearViewPort();
  for (const Slide& slide : Slides) SlideText(slide.startX, slide.y, slide.endX, 0, slide.color, slide.letter);
  ReadKey();
}
