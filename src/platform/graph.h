// The graphics interface the program draws through: 800x600 with 256 palette colours.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

using DetectRoutine = int (*)();  // A driver's own detection routine; the program passes none.

inline constexpr int CopyPut = 0;  // PutImage modes: replace, or combine with the screen.
inline constexpr int XorPut = 1;
inline constexpr int OrPut = 2;
inline constexpr int AndPut = 3;
inline constexpr int NotPut = 4;

int InstallUserDriver(std::string_view name, DetectRoutine detect);  // Register a driver file; returns its number
void InitGraph(std::int16_t& graphDriver, std::int16_t& graphMode, std::string_view pathToDriver);  // Open graphics mode; on failure graphDriver gets the status
void CloseGraph();   // Leave graphics mode and restore the display
int GraphResult();   // Status of the last graphics call that reports one; reading it resets it

void ClearViewPort();                            // Fill the screen with the background colour
void SetColor(int color);                        // Current drawing colour, low 8 bits
void SetBkColor(int color);                      // Background colour 0..15; other values are ignored
void SetTextJustify(int horizontal, int vertical);  // 0 left, 1 centre, 2 right / 0 bottom, 1 centre, 2 top
void SetTextStyle(int font, int direction, int charSize);  // Font 0, direction 0, cells of 8n x 8n
void OutTextXY(int x, int y, std::string_view text);  // Text placed by the justification, glyph pixels only
void Line(int x1, int y1, int x2, int y2);       // Line in the current colour, clipped
void Rectangle(int left, int top, int right, int bottom);  // Rectangle outline, clipped
void Circle(int x, int y, int radius);           // Circle outline with the driver's aspect, clipped
void PutPixel(int x, int y, int color);          // One pixel in a colour; off-screen pixels are ignored
int GetPixel(int x, int y);                      // A pixel's colour index; 0 off the screen
void PutImage(int x, int y, std::span<const std::uint8_t> bitMap, int op);  // Draw an image record
