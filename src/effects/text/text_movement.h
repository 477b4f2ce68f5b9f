// Letters that slide into place to form two lines.
#pragma once

#include <cstdint>
#include <string_view>

void TextMovement();  // Main menu key F; returns after one key has been read

// Move `text` along row y from startX to endX, one pixel a step, erasing its trail in bkColor.
void SlideText(std::int16_t startX, std::int16_t y, std::int16_t endX, std::int16_t bkColor, std::int16_t color,
               std::string_view text);
