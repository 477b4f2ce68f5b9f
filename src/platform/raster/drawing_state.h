// The drawing state that carries over from one call to the next: colours, text layout.
#pragma once

#include <cstdint>

namespace platform {

enum class HorizontalJustify { Left = 0, Center = 1, Right = 2 };
enum class VerticalJustify { Bottom = 0, Center = 1, Top = 2 };

inline constexpr int DefaultFont = 0;          // The built-in 8x8 bitmap font, the only one we have.
inline constexpr int HorizontalDirection = 0;  // Text runs left to right.
inline constexpr int MaxCharSize = 10;         // Size n draws 8n x 8n cells.

// The values a freshly opened graphics mode starts with.
struct DrawingState {
  std::uint8_t color = 15;
  std::uint8_t bkColor = 0;
  HorizontalJustify horizontal = HorizontalJustify::Left;
  VerticalJustify vertical = VerticalJustify::Top;
  int font = DefaultFont;
  int direction = HorizontalDirection;
  int charSize = 1;  // 0 is kept as given and draws like 1.
  int currentX = 0;  // The current position; ClearViewPort moves it home.
  int currentY = 0;
};

// Edge length of one character cell in pixels at a text size; size 0 draws like size 1.
constexpr int CellSize(int charSize) { return 8 * (charSize <= 0 ? 1 : charSize); }

}  // namespace platform
