// What the picture writers write in each mode: well-formed protocol data, placed at the layout's
// cells, in the colours the palette gives and the colour depth asks for.
#include "platform/display/terminal/picture_writer.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

using platform::ColorDepth;
using platform::DefaultPalette;
using platform::OutputMode;
using platform::PictureKind;
using platform::PictureLayout;
using platform::ScreenHeight;
using platform::ScreenWidth;
using platform::Surface;

constexpr std::uint8_t Red = 4, Blue = 1, White = 15;  // VGA: 0xAA0000, 0x0000AA, 0xFFFFFF.
const PictureLayout SmallLayout{3, 2, 20, 10, 8, 16};

// Left half red; right half blue and white stripes, one pair per cell row of SmallLayout.
Surface TestFrame() {
  Surface frame;
  for (int y = 0; y < ScreenHeight; ++y) {
    for (int x = 0; x < ScreenWidth; ++x) frame.Set(x, y, x < ScreenWidth / 2 ? Red : (y / 30) % 2 ? White : Blue);
  }
  return frame;
}

std::string Encode(OutputMode mode, const PictureLayout& layout, const char* term = "TERM=xterm-256color",
                   const char* locale = "LANG=C.UTF-8") {
  std::string entry = term, localeEntry = locale;
  char* environment[] = {entry.data(), localeEntry.data(), nullptr};
  const std::unique_ptr<platform::PictureWriter> writer = platform::MakePictureWriter(mode, environment);
  writer->SetLayout(layout);
  std::string out;
  writer->Write(TestFrame(), DefaultPalette(), platform::WholeScreen, out);
  return out;
}

std::string CursorTo(int row, int column) {  // From 0.
  return "\033[" + std::to_string(row + 1) + ";" + std::to_string(column + 1) + "H";
}

// The characters shown, with every CSI sequence taken out.
std::u32string VisibleText(std::string_view text) {
  static const std::regex csi("\033\\[[0-?]*[ -/]*[@-~]");
  const std::string plain = std::regex_replace(std::string(text), csi, "");
  std::u32string characters;
  for (std::size_t i = 0; i < plain.size();) {
    const auto lead = static_cast<unsigned char>(plain[i]);
    const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    char32_t c = length == 1 ? lead : lead & (0x3F >> (length - 1));
    for (int k = 1; k < length; ++k) c = (c << 6) | (static_cast<unsigned char>(plain[i + k]) & 0x3F);
    characters.push_back(c);
    i += static_cast<std::size_t>(length);
  }
  return characters;
}

// Every parameter list of an SGR sequence, split into numbers.
std::vector<std::vector<int>> SgrParameters(const std::string& text) {
  static const std::regex sgr("\033\\[([0-9;]*)m");
  std::vector<std::vector<int>> all;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), sgr); it != std::sregex_iterator(); ++it) {
    std::vector<int> numbers;
    const std::string list = (*it)[1];
    std::size_t start = 0;
    while (start <= list.size()) {
      const std::size_t end = std::min(list.find(';', start), list.size());
      numbers.push_back(end > start ? std::stoi(list.substr(start, end - start)) : 0);
      start = end + 1;
    }
    all.push_back(numbers);
  }
  return all;
}

struct SymbolCase {
  OutputMode mode;
};

void PrintTo(const SymbolCase& c, std::ostream* os) { *os << OutputModeName(c.mode); }

class SymbolModes : public ::testing::TestWithParam<SymbolCase> {};

// Each row is placed at its own cell and holds exactly the layout's width; no newline can scroll.
TEST_P(SymbolModes, EveryRowSitsAtTheLayoutsCells) {
  const std::string out = Encode(GetParam().mode, SmallLayout);
  EXPECT_EQ(out.find('\n'), std::string::npos);
  std::size_t previous = 0;
  for (int row = 0; row < SmallLayout.rows; ++row) {
    const std::size_t at = out.find(CursorTo(SmallLayout.row + row, SmallLayout.column));
    ASSERT_NE(at, std::string::npos) << "row " << row;
    EXPECT_GE(at, previous);
    const std::size_t next = out.find(CursorTo(SmallLayout.row + row + 1, SmallLayout.column), at + 1);
    const std::size_t end = row + 1 < SmallLayout.rows ? next : out.size();
    ASSERT_NE(end, std::string::npos);
    const std::string rowText = out.substr(at, end - at);
    EXPECT_EQ(VisibleText(rowText).size(), static_cast<std::size_t>(SmallLayout.columns)) << "row " << row;
    previous = at;
  }
  EXPECT_EQ(out.find(CursorTo(SmallLayout.row + SmallLayout.rows, SmallLayout.column)), std::string::npos);
}

TEST_P(SymbolModes, ColoursMatchTheDepth) {
  const std::string out = Encode(GetParam().mode, SmallLayout);
  std::set<int> basic = {0, 7, 39, 49};
  for (int i = 30; i <= 37; ++i) basic.insert({i, i + 10, i + 60, i + 70});
  bool sawRed = false;
  for (const std::vector<int>& numbers : SgrParameters(out)) {
    for (std::size_t i = 0; i < numbers.size(); ++i) {
      const int n = numbers[i];
      if (n == 38 || n == 48) {
        ASSERT_LT(i + 1, numbers.size());
        const int form = numbers[i + 1];
        switch (GetParam().mode.colors) {
          case ColorDepth::Truecolor:
            ASSERT_EQ(form, 2);
            ASSERT_LT(i + 4, numbers.size());
            if (numbers[i + 2] == 170 && numbers[i + 3] == 0 && numbers[i + 4] == 0) sawRed = true;
            i += 4;
            break;
          case ColorDepth::Indexed256:
            ASSERT_EQ(form, 5);
            ASSERT_LT(i + 2, numbers.size());
            if (numbers[i + 2] == 124) sawRed = true;  // The 6x6x6 cube's nearest to 0xAA0000.
            i += 2;
            break;
          case ColorDepth::Indexed16:
            ADD_FAILURE() << "16-colour output uses " << n << ";" << form;
            break;
        }
      } else {
        EXPECT_TRUE(basic.count(n)) << "SGR " << n;
        if (GetParam().mode.colors == ColorDepth::Indexed16 && (n == 31 || n == 41)) sawRed = true;
      }
    }
  }
  EXPECT_TRUE(sawRed) << "the red half is not drawn in red";
}

INSTANTIATE_TEST_SUITE_P(Modes, SymbolModes,
                         ::testing::Values(SymbolCase{{PictureKind::Symbols, ColorDepth::Truecolor}},
                                           SymbolCase{{PictureKind::Symbols, ColorDepth::Indexed256}},
                                           SymbolCase{{PictureKind::Symbols, ColorDepth::Indexed16}},
                                           SymbolCase{{PictureKind::HalfBlocks, ColorDepth::Truecolor}},
                                           SymbolCase{{PictureKind::HalfBlocks, ColorDepth::Indexed16}}),
                         [](const auto& paramInfo) { return "Case" + std::to_string(paramInfo.index); });

// A colour depth forced on a terminal the database does not credit with it still gets its colours.
TEST(PictureWriter, ForcedTruecolorWorksOnTheLinuxConsole) {
  const std::string out = Encode({PictureKind::Symbols, ColorDepth::Truecolor}, SmallLayout, "TERM=linux");
  EXPECT_NE(out.find("48;2;170;0;0"), std::string::npos);
}

// Without UTF-8 nothing beyond ASCII may go out: one colour per cell, as coloured spaces.
TEST(PictureWriter, HalfBlocksWithoutUtf8AreColouredSpaces) {
  for (const char* locale : {"LANG=C", "LC_ALL=POSIX", "LANG="}) {
    const std::string out = Encode({PictureKind::HalfBlocks, ColorDepth::Truecolor}, SmallLayout, "TERM=xterm", locale);
    for (const char32_t c : VisibleText(out)) EXPECT_EQ(c, U' ') << locale;
    EXPECT_NE(out.find("48;2;170;0;0m"), std::string::npos) << locale << ": the red half is red";
  }
}

TEST(PictureWriter, HalfBlocksDrawWithHalfBlocksOnly) {
  const std::u32string shown = VisibleText(Encode({PictureKind::HalfBlocks, ColorDepth::Truecolor}, SmallLayout));
  bool sawHalf = false;
  for (const char32_t c : shown) {
    EXPECT_TRUE(c == U' ' || c == U'▀' || c == U'▄' || c == U'█') << "U+" << std::hex << static_cast<int>(c);
    sawHalf = sawHalf || c == U'▀' || c == U'▄';
  }
  EXPECT_TRUE(sawHalf) << "the stripes need half blocks";
}

// iTerm2 gets a paletted PNG of the whole picture at its pixel size, sized in pixels so that
// the terminal draws it one to one.
TEST(PictureWriter, ItermSendsOnePngAtItsPixelSize) {
  char term[] = "TERM=xterm-256color";
  char* environment[] = {term, nullptr};
  const OutputMode iterm{PictureKind::Iterm, ColorDepth::Truecolor};
  const std::unique_ptr<platform::PictureWriter> writer = platform::MakePictureWriter(iterm, environment);
  // 10x20 cells: a 1000x750 picture from the first cell.
  const PictureLayout layout = platform::FitPictureLayout(iterm, {100, 40, 1000, 800});
  writer->SetLayout(layout);
  std::string out;
  writer->Write(TestFrame(), DefaultPalette(), platform::WholeScreen, out);
  const std::string start = CursorTo(layout.row, layout.column) + "\033]1337;File=inline=1;";
  ASSERT_EQ(out.substr(0, start.size()), start);
  ASSERT_EQ(out.back(), '\a');
  const std::size_t colon = out.find(':');
  ASSERT_NE(colon, std::string::npos);
  const std::string arguments = out.substr(start.size(), colon - start.size());
  EXPECT_NE(arguments.find("width=1000px;height=750px"), std::string::npos) << arguments;
  const std::string payload = out.substr(colon + 1, out.size() - colon - 2);
  EXPECT_TRUE(payload.starts_with("iVBORw0KGgo")) << "base64 of the PNG signature";
  out.clear();
  writer->Write(TestFrame(), DefaultPalette(), platform::ScreenBox{}, out);
  EXPECT_EQ(out, "") << "an unchanged frame sends nothing";
}

}  // namespace

namespace {

// Whatever size a terminal claims, up to what its size report can hold (65535 cells and pixels
// each way), the picture stays within its mode's cap, 4:3 and inside the terminal, and one whole
// frame of it costs no more than the cap's: in the claims that reach the cap, exactly the cap.
TEST(PictureWriter, AnyClaimedSizeGivesABoundedPicture) {
  struct Claim {
    const char* what;
    platform::TerminalSize size;
    bool reachesTheCap;
  };
  const Claim claims[] = {
      {"65535x65535 cells", {65535, 65535, 0, 0}, true},
      {"10000x10000 cells", {10000, 10000, 0, 0}, true},
      {"3000x3000 cells", {3000, 3000, 0, 0}, true},
      {"1x1 cells of 65535x65535 pixels", {1, 1, 65535, 65535}, false},
      {"100x100 cells of 65535 pixels", {100, 100, 65535, 65535}, false},
      {"65535x65535 cells of 65535 pixels", {65535, 65535, 65535, 65535}, false},
  };
  const struct {
    PictureKind kind;
    int maxColumns, maxRows;  // For character art.
  } modes[] = {{PictureKind::Kitty, 0, 0},
               {PictureKind::Sixel, 0, 0},
               {PictureKind::Iterm, 0, 0},
               {PictureKind::HalfBlocks, platform::MaxHalfBlockColumns, platform::MaxHalfBlockRows},
               {PictureKind::Symbols, platform::MaxSymbolColumns, platform::MaxSymbolRows}};
  for (const Claim& claim : claims) {
    for (const auto& mode : modes) {
      const OutputMode output{.picture = mode.kind};
      const std::string where = std::string(claim.what) + " in " + std::string(platform::OutputModeName(output));
      const PictureLayout layout = platform::FitPictureLayout(output, claim.size);
      EXPECT_LE(layout.column + layout.columns, claim.size.columns) << where;
      EXPECT_LE(layout.row + layout.rows, claim.size.rows) << where;
      if (platform::IsImageProtocol(mode.kind)) {
        EXPECT_LE(layout.pixelWidth, platform::MaxImageWidth) << where;
        EXPECT_EQ(layout.pixelWidth * 3, layout.pixelHeight * 4) << where;
        if (claim.reachesTheCap) {
          EXPECT_EQ(layout.pixelWidth, platform::MaxImageWidth) << where;
        }
      } else {
        EXPECT_LE(layout.columns, mode.maxColumns) << where;
        EXPECT_LE(layout.rows, mode.maxRows) << where;
        if (claim.reachesTheCap) {
          EXPECT_EQ(layout.columns, mode.maxColumns) << where;
          EXPECT_EQ(layout.rows, mode.maxRows) << where;
        }
      }
      EXPECT_LT(Encode(output, layout).size(), 16u << 20) << where;
    }
  }
}

}  // namespace
