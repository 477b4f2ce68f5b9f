// Four white labels and six rows of solid-block squares, drawn left/top justified.
#include "effects/pictures/color_chart.h"

#include "effects/block_text.h"
#include "platform/console.h"
#include "platform/graph.h"

// Paints the palette as rows of solid squares under the labels, then waits for a key. The row loop
// draws before it tests and stops only on equality, so endColor must be above firstColor: 16, 32
// with xOffset 220 gives 16 squares, x = 250 to 400.
void DrawChartRow(std::int16_t firstColor, std::int16_t endColor, std::int16_t rowY, std::int16_t xOffset) {
  std::int16_t square = 0;
  std::int16_t color = firstColor;
  do {
    SetColor(color);
    OutTextXY(30 + 10 * square + xOffset, rowY, BlockText);
    ++square;
    ++color;
  } while (color != endColor);
}

void ColorChart() {
  ClearViewPort();
  SetColor(15);
  SetTextJustify(0, 2);
  OutTextXY(10, 20, "SVGA 256 color chart");
  OutTextXY(10, 40, "Basic colors     [0-15]  :");
  OutTextXY(10, 55, "White to black  [16-31]  :");
  OutTextXY(10, 70, "SVGA colors    [32-256]  :");
  DrawChartRow(0, 16, 40, 231);
  DrawChartRow(16, 32, 55, 220);
  // The 72 colours of a full row end at x = 740.
  DrawChartRow(32, 104, 85, 0);
  DrawChartRow(104, 176, 100, 0);
  DrawChartRow(176, 248, 115, 0);
  DrawChartRow(248, 257, 130, 0);  // Colour number 256 reaches the screen as colour 0.
  ReadKey();
}
