// A band of six rows is walked once, column by column. Each colour keeps its own run of equal
// sixels and its own bytes; at the band's end each colour's bytes are written in one pass,
// joined by carriage returns ('$'). Runs of equal columns of the band are taken as one, so a
// picture scaled up costs little more than the screen itself.
#include "platform/display/terminal/sixel_encoder.h"

#include <algorithm>
#include <cstring>

namespace platform {
namespace {

constexpr int BandHeight = 6;
constexpr char SixelOffset = 0x3F;  // '?': the sixel with no pixels set.

void AppendNumber(std::string& out, int n) {
  char digits[12];
  int length = 0;
  do {
    digits[length++] = static_cast<char>('0' + n % 10);
    n /= 10;
  } while (n > 0);
  while (length > 0) out += digits[--length];
}

// `count` sixels of `mask`: repeated by '!' when that is shorter.
void AppendRun(std::string& out, std::uint8_t mask, int count) {
  const char sixel = static_cast<char>(SixelOffset + mask);
  if (count > 3) {
    out += '!';
    AppendNumber(out, count);
    out += sixel;
  } else {
    out.append(static_cast<std::size_t>(count), sixel);
  }
}

int Percent(std::uint8_t level) { return (level * 100 + 127) / 255; }

}  // namespace

void SixelEncoder::Flush(ColorBand& state) {
  if (state.end == state.start) return;
  if (state.start > state.emitted) AppendRun(state.bytes, 0, state.start - state.emitted);
  AppendRun(state.bytes, state.mask, state.end - state.start);
  state.emitted = state.end;
  state.start = state.end;
}

void SixelEncoder::Touch(int color, std::uint8_t mask, int x, int count, int band) {
  ColorBand& state = colors_[color];
  if (state.band != band) {
    state.band = band;
    state.emitted = state.start = state.end = 0;
    state.mask = 0;
    state.bytes.clear();
    bandOrder_[bandColors_++] = color;
    used_[color] = true;
  }
  if (state.end == x && state.mask == mask) {
    state.end += count;
    return;
  }
  Flush(state);
  state.start = x;
  state.end = x + count;
  state.mask = mask;
}

void SixelEncoder::Encode(const std::uint8_t* pixels, int width, int height, const Palette& palette,
                          std::string& out, int transparent) {
  used_.fill(false);
  for (ColorBand& state : colors_) state.band = -1;
  body_.clear();
  std::array<std::uint8_t, 256> bits{};
  for (int band = 0; band * BandHeight < height; ++band) {
    const int top = band * BandHeight;
    const int rows = std::min(BandHeight, height - top);
    const std::uint8_t* row[BandHeight];
    for (int i = 0; i < rows; ++i) row[i] = pixels + static_cast<std::ptrdiff_t>(top + i) * width;
    bandColors_ = 0;
    for (int x = 0; x < width;) {
      // The columns that repeat this one exactly are one run.
      int count = 1;
      while (x + count < width) {
        bool same = true;
        for (int i = 0; i < rows && same; ++i) same = row[i][x + count] == row[i][x];
        if (!same) break;
        ++count;
      }
      const std::uint8_t first = row[0][x];
      bool flat = true;
      for (int i = 1; i < rows && flat; ++i) flat = row[i][x] == first;
      if (flat) {
        if (first != transparent) Touch(first, static_cast<std::uint8_t>((1 << rows) - 1), x, count, band);
      } else {
        for (int i = 0; i < rows; ++i) bits[row[i][x]] |= static_cast<std::uint8_t>(1 << i);
        for (int i = 0; i < rows; ++i) {
          const std::uint8_t color = row[i][x];
          if (bits[color] == 0) continue;  // Already touched from an earlier row of this column.
          if (color != transparent) Touch(color, bits[color], x, count, band);
          bits[color] = 0;
        }
      }
      x += count;
    }
    for (int k = 0; k < bandColors_; ++k) {
      ColorBand& state = colors_[bandOrder_[k]];
      Flush(state);
      body_ += '#';
      AppendNumber(body_, bandOrder_[k]);
      body_ += state.bytes;
      if (k + 1 < bandColors_) body_ += '$';
    }
    if (top + rows < height) body_ += '-';
  }
  // Aspect 1:1 through the raster attributes; pixels left unset keep what is under them.
  out += "\x1bP0;1;0q\"1;1;";
  AppendNumber(out, width);
  out += ';';
  AppendNumber(out, height);
  for (int color = 0; color < 256; ++color) {
    if (!used_[color]) continue;
    out += '#';
    AppendNumber(out, color);
    out += ";2;";
    AppendNumber(out, Percent(palette[color].r));
    out += ';';
    AppendNumber(out, Percent(palette[color].g));
    out += ';';
    AppendNumber(out, Percent(palette[color].b));
  }
  out += body_;
  out += "\x1b\\";
}

}  // namespace platform
