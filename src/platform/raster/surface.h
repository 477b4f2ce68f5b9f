// The 800x600 screen as palette indices: what every drawing primitive paints into.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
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

constexpr std::uint64_t ColorWord(std::uint8_t color) { return 0x0101010101010101ULL * color; }  // In every byte.

// Sets `length` >= 1 bytes from `first`, a pixel of a surface, to the colour of `word`, a word at
// a time. A span of at most eight is merged into the word around it: read, masked, written back,
// which the slack keeps inside the buffer on the last pixels too. Longer spans are whole words,
// the last overlapping the one before. Cheaper than memset for the short spans of lines and text.
inline void FillSpan(std::uint8_t* first, std::ptrdiff_t length, std::uint64_t word) {
  static_assert(std::endian::native == std::endian::little, "the span masks assume little-endian words");
  static_assert(Surface::Slack >= 8);
  static constexpr std::array<std::uint64_t, 9> LowBytes = {
      0, 0xFF, 0xFFFF, 0xFFFFFF, 0xFFFFFFFF, 0xFFFFFFFFFF, 0xFFFFFFFFFFFF, 0xFFFFFFFFFFFFFF, ~0ULL,
  };
  if (length <= 8) {
    std::uint64_t bytes;
    std::memcpy(&bytes, first, 8);
    bytes ^= (bytes ^ word) & LowBytes[static_cast<std::size_t>(length)];
    std::memcpy(first, &bytes, 8);
    return;
  }
  std::uint8_t* const last = first + length - 8;
  for (; first < last; first += 8) std::memcpy(first, &word, 8);
  std::memcpy(last, &word, 8);
}

}  // namespace platform
