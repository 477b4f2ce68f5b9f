// The 800x600 screen as palette indices: what every drawing primitive paints into.
#pragma once

#include <cstdint>  // Required for: std::uint8_t
#include <cstring>  // Required for: std::memset
#include <vector>

namespace platform {

inline constexpr int ScreenWidth = 800;
inline constexpr int ScreenHeight = 600;

// Owns the pixels; holds palette indices, never RGB.
class Surface {
 public:
  // Bytes kept past the last row, never shown: word-wide writers may read and write back a whole
  // word that starts on the screen's last pixels.
  static constexpr std::size_t Slack = 8;

  Surface() : pixels_(static_cast<std::size_t>(ScreenWidth) * ScreenHeight + Slack, 0) {}

  static constexpr bool Contains(int x, int y) {  // Is (x, y) on the screen?
    return x >= 0 && x < ScreenWidth && y >= 0 && y < ScreenHeight;
  }

  std::uint8_t At(int x, int y) const { return pixels_[Index(x, y)]; }  // Callers check Contains().
  void Set(int x, int y, std::uint8_t color) { pixels_[Index(x, y)] = color; }  // Callers check Contains().

  std::uint8_t* Row(int y) { return pixels_.data() + Index(0, y); }  // First pixel of row y.
  const std::uint8_t* Row(int y) const { return pixels_.data() + Index(0, y); }
  const std::uint8_t* Data() const { return pixels_.data(); }  // All rows, top to bottom.
  std::size_t Size() const { return pixels_.size() - Slack; }  // ScreenWidth * ScreenHeight.

  void Fill(std::uint8_t color) { std::memset(pixels_.data(), color, Size()); }

 private:
  static std::size_t Index(int x, int y) {
    return static_cast<std::size_t>(y) * ScreenWidth + static_cast<std::size_t>(x);
  }

  std::vector<std::uint8_t> pixels_;
};

}  // namespace platform
