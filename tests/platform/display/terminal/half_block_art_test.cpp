// Our half blocks: the box-averaged colours of each half cell, and bytes only for changed cells.
#include "platform/display/terminal/half_block_art.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

namespace {

using platform::ColorDepth;
using platform::DefaultPalette;
using platform::HalfBlockArt;
using platform::PictureLayout;
using platform::ScreenBox;
using platform::Surface;
using platform::WholeScreen;

// 80x30 cells at (5, 2): each cell 10x20 screen pixels, each half 10x10.
const PictureLayout Layout{5, 2, 80, 30, 8, 16};

struct ColorCase {
  ColorDepth depth;
  std::uint8_t top, bottom;
  const char* expected;  // The cell's bytes after its cursor move.
};

// Red over blue, white over white, and the sixteen's nearest for a colour between them.
const std::vector<ColorCase> Colors = {
    {ColorDepth::Truecolor, 4, 1, "\x1b[38;2;170;0;0;48;2;0;0;170m\xE2\x96\x80"},
    {ColorDepth::Truecolor, 15, 15, "\x1b[48;2;255;255;255m "},
    {ColorDepth::Indexed256, 4, 1, "\x1b[38;5;124;48;5;19m\xE2\x96\x80"},
    {ColorDepth::Indexed256, 22, 22, "\x1b[48;5;239m "},  // Grey 0x515151: the ramp's 0x4E4E4E beats the cube.
    {ColorDepth::Indexed16, 4, 1, "\x1b[31;44m\xE2\x96\x80"},
    {ColorDepth::Indexed16, 14, 9, "\x1b[93;104m\xE2\x96\x80"},
};

TEST(HalfBlockArt, CellColoursForEachDepth) {
  for (const ColorCase& c : Colors) {
    HalfBlockArt art(c.depth);
    art.SetLayout(Layout);
    Surface frame;
    for (int y = 0; y < 20; ++y) {
      for (int x = 0; x < 10; ++x) frame.Set(x, y, y < 10 ? c.top : c.bottom);
    }
    std::string out;
    art.Write(frame, DefaultPalette(), ScreenBox{0, 0, 10, 20}, out);
    EXPECT_EQ(out, std::string("\x1b[3;6H") + c.expected) << "colours " << int{c.top} << "/" << int{c.bottom};
  }
}

struct AverageCase {
  const char* what;
  int litColumns;  // Of the half cell's ten, from the left, in colour `lit`; the rest in `rest`.
  std::uint8_t lit, rest;
  const char* expected;
};

// Two colours average; lit pixels on black show in their own colour once they cover an eighth.
const std::vector<AverageCase> Averages = {
    {"white and red", 5, 15, 4, "\x1b[48;2;213;128;128m "},
    {"half lit", 5, 15, 0, "\x1b[48;2;255;255;255m "},
    {"a line of two pixels", 2, 15, 0, "\x1b[48;2;255;255;255m "},
    {"a line of one pixel is a tenth", 1, 15, 0, "\x1b[48;2;26;26;26m "},
};

TEST(HalfBlockArt, HalfCellColourIsTheBoxAverage) {
  for (const AverageCase& c : Averages) {
    HalfBlockArt art(ColorDepth::Truecolor);
    art.SetLayout(Layout);
    Surface frame;
    for (int y = 0; y < 20; ++y) {
      for (int x = 0; x < 10; ++x) frame.Set(x, y, x < c.litColumns ? c.lit : c.rest);
    }
    std::string out;
    art.Write(frame, DefaultPalette(), ScreenBox{0, 0, 10, 20}, out);
    EXPECT_EQ(out, std::string("\x1b[3;6H") + c.expected) << c.what;
  }
}

// The cells that `out` writes, as (row, column) from 1, following its cursor moves: to a cell
// (CSI row;column H), forward (CSI n C), and one cell on for each character.
std::vector<std::pair<int, int>> CellsWritten(const std::string& out) {
  static const std::regex step("\x1b\\[(\\d+);(\\d+)H|\x1b\\[(\\d*)C|\x1b\\[[0-9;]*m|(\xE2\x96\x80| )");
  std::vector<std::pair<int, int>> cells;
  int row = 0, column = 0;
  for (auto it = std::sregex_iterator(out.begin(), out.end(), step); it != std::sregex_iterator(); ++it) {
    const std::smatch& m = *it;
    if (m[1].matched) {
      row = std::stoi(m[1]);
      column = std::stoi(m[2]);
    } else if (m[3].matched) {
      column += m[3].length() ? std::stoi(m[3]) : 1;
    } else if (m[4].matched) {
      cells.emplace_back(row, column++);
    }
  }
  return cells;
}

TEST(HalfBlockArt, OnlyChangedCellsAreWritten) {
  HalfBlockArt art(ColorDepth::Truecolor);
  art.SetLayout(Layout);
  Surface frame;
  std::string out;
  art.Write(frame, DefaultPalette(), WholeScreen, out);
  EXPECT_EQ(std::count(out.begin(), out.end(), 'H'), 30) << "the first frame: one cursor move per row";
  EXPECT_EQ(std::count(out.begin(), out.end(), ' '), 80 * 30);

  out.clear();
  art.Write(frame, DefaultPalette(), WholeScreen, out);
  EXPECT_EQ(out, "") << "nothing changed, whatever the box";

  // Two cells on one row, one apart, and a pixel whose change does not change its cell's colour.
  frame.Set(105, 215, 12);
  frame.Set(125, 215, 12);
  out.clear();
  art.Write(frame, DefaultPalette(), ScreenBox{105, 215, 21, 1}, out);
  EXPECT_EQ(CellsWritten(out), (std::vector<std::pair<int, int>>{{13, 16}, {13, 18}}));
}

}  // namespace
