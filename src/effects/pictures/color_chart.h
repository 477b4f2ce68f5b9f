// The chart of the 256 palette colours.
#pragma once

#include <cstdint>

void ColorChart();  // Main menu key B; returns after one key has been read

// Squares of colours firstColor..endColor-1, 10 pixels apart from x = 30 + xOffset, at y = rowY.
void DrawChartRow(std::int16_t firstColor, std::int16_t endColor, std::int16_t rowY, std::int16_t xOffset);
