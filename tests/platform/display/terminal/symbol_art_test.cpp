// The symbols character art: its picture against chafa's on the demo's own screens, frames written
// piece by piece against the same frame written whole, and the symbol matcher on every symbol.
#include "platform/display/terminal/symbol_art.h"

#include <chafa.h>  // Required for: the reference picture, chafa_canvas_draw_all_pixels()
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/raster/changed_area.h"
#include "platform/display/frame_pixels.h"
#include "platform/display/terminal/picture_layout.h"
#include "platform/display/terminal/symbol_masks.h"
#include "platform/display/terminal/symbol_matcher.h"
#include "platform/keyboard/utf8.h"
#include "shell/program.h"
#include "support/test_platform.h"

namespace {

using platform::ColorDepth;
using platform::PictureLayout;
using platform::Rgb;
using platform::ScreenHeight;
using platform::ScreenWidth;
using platform::Surface;

// The terminal bench's: 160x50 cells of 8x17 pixels.
const PictureLayout BenchLayout = platform::FitPicture({160, 50, 160 * 8, 50 * 17}, true);

// What a terminal shows in each cell of the layout, read back from the bytes written.
struct ShownCell {
  char32_t symbol = 0;
  Rgb foreground{}, background{};
  friend bool operator==(const ShownCell&, const ShownCell&) = default;
};

// Plays cursor moves (CUP, CUF), true-colour SGR and UTF-8 text onto a grid of the layout's cells.
class ArtScreen {
 public:
  explicit ArtScreen(const PictureLayout& layout)
      : layout_(layout), cells_(static_cast<std::size_t>(layout.columns) * layout.rows) {}

  void Play(const std::string& bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
      if (bytes[i] == '\x1b') {
        ASSERT_EQ(bytes[i + 1], '[');
        std::size_t end = i + 2;
        while (end < bytes.size() && !(bytes[end] >= 0x40 && bytes[end] <= 0x7E)) ++end;
        ASSERT_LT(end, bytes.size());
        Csi(bytes[end], Numbers(bytes.substr(i + 2, end - i - 2)));
        i = end + 1;
        continue;
      }
      std::size_t length = 1;
      const auto lead = static_cast<unsigned char>(bytes[i]);
      if (lead >= 0xE0) length = 3;
      else if (lead >= 0xC0) length = 2;
      const std::u32string text = platform::DecodeUtf8(bytes.substr(i, length));
      ASSERT_EQ(text.size(), 1u);
      const int row = row_ - layout_.row, column = column_ - layout_.column;
      ASSERT_TRUE(row >= 0 && row < layout_.rows && column >= 0 && column < layout_.columns)
          << "a symbol outside the picture at " << row_ << "," << column_;
      // A space shows no ink: its cell looks the same whatever the foreground is.
      cells_[static_cast<std::size_t>(row) * layout_.columns + column] = {text[0], text[0] == U' ' ? background_ : foreground_,
                                                                          background_};
      ++column_;
      i += length;
    }
  }

  const ShownCell& At(int row, int column) const { return cells_[static_cast<std::size_t>(row) * layout_.columns + column]; }
  const std::vector<ShownCell>& Cells() const { return cells_; }

 private:
  static std::vector<int> Numbers(const std::string& list) {
    std::vector<int> numbers;
    std::size_t start = 0;
    while (start <= list.size()) {
      const std::size_t end = std::min(list.find(';', start), list.size());
      numbers.push_back(end > start ? std::stoi(list.substr(start, end - start)) : 0);
      start = end + 1;
    }
    return numbers;
  }

  void Csi(char final, const std::vector<int>& n) {
    if (final == 'H') {
      row_ = n[0] - 1;
      column_ = n[1] - 1;
    } else if (final == 'C') {
      column_ += n[0] == 0 ? 1 : n[0];
    } else if (final == 'm') {
      for (std::size_t i = 0; i < n.size(); ++i) {
        if ((n[i] == 38 || n[i] == 48) && i + 4 < n.size() && n[i + 1] == 2) {
          const Rgb color{static_cast<std::uint8_t>(n[i + 2]), static_cast<std::uint8_t>(n[i + 3]),
                          static_cast<std::uint8_t>(n[i + 4])};
          (n[i] == 38 ? foreground_ : background_) = color;
          i += 4;
        } else {
          ADD_FAILURE() << "SGR " << n[i] << " in true colour";
        }
      }
    } else {
      ADD_FAILURE() << "CSI " << final;
    }
  }

  PictureLayout layout_;
  std::vector<ShownCell> cells_;
  int row_ = 0, column_ = 0;
  Rgb foreground_{}, background_{};
};

std::string WriteFrame(platform::SymbolArt& art, const Surface& screen, const platform::ScreenBox& changed) {
  std::string out;
  art.Write(screen, platform::DefaultPalette(), changed, out);
  return out;
}

ArtScreen WholeFrame(const Surface& screen, const PictureLayout& layout) {
  platform::SymbolArt art(ColorDepth::Truecolor);
  art.SetLayout(layout);
  ArtScreen shown(layout);
  shown.Play(WriteFrame(art, screen, platform::WholeScreen));
  return shown;
}

std::uint64_t InkOf(char32_t symbol) {
  for (const platform::SymbolMask& mask : platform::SymbolMasks()) {
    if (mask.symbol == symbol) return mask.ink;
  }
  ADD_FAILURE() << "U+" << std::hex << static_cast<std::uint32_t>(symbol) << " is not one of the symbols";
  return 0;
}

// How far a cell's symbol, drawn over the cell's screen pixels in its two colours, is from them:
// the sum of squared channel differences.
double CellError(const Surface& screen, const PictureLayout& layout, int row, int column, const ShownCell& cell) {
  const int x0 = column * ScreenWidth / layout.columns, x1 = (column + 1) * ScreenWidth / layout.columns;
  const int y0 = row * ScreenHeight / layout.rows, y1 = (row + 1) * ScreenHeight / layout.rows;
  const std::uint64_t ink = InkOf(cell.symbol);
  double error = 0;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      const int bit = 8 * ((y - y0) * 8 / (y1 - y0)) + (x - x0) * 8 / (x1 - x0);
      const Rgb drawn = (ink >> bit) & 1 ? cell.foreground : cell.background;
      const Rgb pixel = platform::DefaultPalette()[screen.At(x, y)];
      const int r = pixel.r - drawn.r, g = pixel.g - drawn.g, b = pixel.b - drawn.b;
      error += r * r + g * g + b * b;
    }
  }
  return error;
}

// chafa's own picture of the screen, as the symbols were drawn before our matcher: the block,
// border, space and solid symbols, true colour, no dithering, no preprocessing, in RGB.
std::vector<ShownCell> ChafaCells(const Surface& screen, const PictureLayout& layout) {
  chafa_set_n_threads(1);
  ChafaCanvasConfig* config = chafa_canvas_config_new();
  chafa_canvas_config_set_geometry(config, layout.columns, layout.rows);
  chafa_canvas_config_set_canvas_mode(config, CHAFA_CANVAS_MODE_TRUECOLOR);
  chafa_canvas_config_set_dither_mode(config, CHAFA_DITHER_MODE_NONE);
  chafa_canvas_config_set_preprocessing_enabled(config, FALSE);
  chafa_canvas_config_set_color_space(config, CHAFA_COLOR_SPACE_RGB);
  chafa_canvas_config_set_cell_geometry(config, layout.cellWidth, layout.cellHeight);
  ChafaSymbolMap* symbols = chafa_symbol_map_new();
  chafa_symbol_map_add_by_tags(symbols, static_cast<ChafaSymbolTags>(CHAFA_SYMBOL_TAG_BLOCK | CHAFA_SYMBOL_TAG_BORDER |
                                                                     CHAFA_SYMBOL_TAG_SPACE | CHAFA_SYMBOL_TAG_SOLID));
  chafa_symbol_map_remove_by_tags(symbols, static_cast<ChafaSymbolTags>(CHAFA_SYMBOL_TAG_WIDE | CHAFA_SYMBOL_TAG_BAD));
  chafa_canvas_config_set_symbol_map(config, symbols);
  chafa_symbol_map_unref(symbols);
  ChafaCanvas* canvas = chafa_canvas_new(config);
  chafa_canvas_config_unref(config);
  std::vector<std::uint32_t> pixels(screen.Size());
  platform::ExpandFrame(screen, platform::DefaultPalette(), pixels);
  for (std::uint32_t& pixel : pixels) pixel |= 0xFF000000;
  chafa_canvas_draw_all_pixels(canvas, CHAFA_PIXEL_BGRA8_UNASSOCIATED, reinterpret_cast<const guint8*>(pixels.data()),
                               ScreenWidth, ScreenHeight, ScreenWidth * 4);
  std::vector<ShownCell> cells;
  for (int row = 0; row < layout.rows; ++row) {
    for (int column = 0; column < layout.columns; ++column) {
      gint foreground = 0, background = 0;
      chafa_canvas_get_colors_at(canvas, column, row, &foreground, &background);
      const auto rgb = [](gint packed) {
        return Rgb{static_cast<std::uint8_t>(packed >> 16), static_cast<std::uint8_t>(packed >> 8),
                   static_cast<std::uint8_t>(packed)};
      };
      cells.push_back({chafa_canvas_get_char_at(canvas, column, row), rgb(foreground), rgb(background)});
    }
  }
  chafa_canvas_unref(canvas);
  return cells;
}

Surface ScreenAfter(const std::string& script) {
  testing_support::TestPlatform session({.script = script, .trace = false});
  session.Run(ProgramMain);  // Ends where the script is used up, at a key read.
  return session.Screen();
}

struct QualityCase {
  const char* name;
  const char* script;
};

class SymbolQuality : public ::testing::TestWithParam<QualityCase> {};

// Drawn back over the screen, our cells must be as close to it as chafa's: in all, within 5% of
// chafa's error (they are 8 to 11% closer), and cell by cell, no more than one drawn cell in eight
// (one in ten on the chart, whose rows of colours chafa's cells cut a little higher, one in a
// hundred on the menus) more than a quarter further from it than chafa's cell.
TEST_P(SymbolQuality, IsAsCloseToTheScreenAsChafasPicture) {
  const Surface screen = ScreenAfter(GetParam().script);
  const ArtScreen ours = WholeFrame(screen, BenchLayout);
  const std::vector<ShownCell> chafa = ChafaCells(screen, BenchLayout);
  double ourError = 0, chafaError = 0;
  int drawn = 0, worse = 0;
  for (int row = 0; row < BenchLayout.rows; ++row) {
    for (int column = 0; column < BenchLayout.columns; ++column) {
      const ShownCell& mine = ours.At(row, column);
      const ShownCell& theirs = chafa[static_cast<std::size_t>(row) * BenchLayout.columns + column];
      const double myCell = CellError(screen, BenchLayout, row, column, mine);
      const double theirCell = CellError(screen, BenchLayout, row, column, theirs);
      ourError += myCell;
      chafaError += theirCell;
      if (InkOf(mine.symbol) == 0 && InkOf(theirs.symbol) == 0) continue;  // Cells of one colour.
      ++drawn;
      worse += myCell > theirCell * 1.25 + 1000;  // The slack: about one channel of one pixel off by 30.
    }
  }
  EXPECT_LE(ourError, chafaError * 1.05) << GetParam().name << ": " << ourError / chafaError << " of chafa's error";
  EXPECT_LE(worse, drawn / 8) << GetParam().name << ": " << worse << " of " << drawn << " drawn cells much worse";
}

INSTANTIATE_TEST_SUITE_P(Screens, SymbolQuality,
                         ::testing::Values(QualityCase{"main menu", ""}, QualityCase{"colour chart", "b"},
                                           QualityCase{"fades menu", "d"}),
                         [](const auto& paramInfo) {
                           const std::string script = paramInfo.param.script;
                           return script.empty() ? std::string("menu") : script;
                         });

// The screens a layout's cells cut unevenly, and the small terminals whose cells are larger than
// the symbols' 8x8 pixels.
const PictureLayout Layouts[] = {BenchLayout, platform::FitPicture({80, 24, 640, 408}, true),
                                 platform::FitPicture({33, 11, 0, 0}, true)};

// Every frame written over the last, only its changed box given, must leave the terminal showing
// what the same frame written whole on a fresh terminal shows: changes of single pixels, of boxes,
// of every pixel, and none.
TEST(SymbolArt, FramesWrittenOverTheLastShowWhatTheFrameWrittenWholeShows) {
  std::mt19937 random(17);
  for (const PictureLayout& layout : Layouts) {
    Surface screen = ScreenAfter("");
    platform::SymbolArt art(ColorDepth::Truecolor);
    art.SetLayout(layout);
    ArtScreen shown(layout);
    shown.Play(WriteFrame(art, screen, platform::WholeScreen));
    for (int step = 0; step < 16; ++step) {
      const Surface before = screen;
      switch (step % 4) {
        case 0:  // The pixel fade's kind of change.
          for (int i = 0; i < 400; ++i) {
            screen.Set(static_cast<int>(random() % ScreenWidth), static_cast<int>(random() % ScreenHeight),
                       static_cast<std::uint8_t>(32 + random() % 30));
          }
          break;
        case 1: {  // A box of one colour, its edges anywhere.
          const int left = static_cast<int>(random() % 700), top = static_cast<int>(random() % 500);
          const int width = 1 + static_cast<int>(random() % 100), height = 1 + static_cast<int>(random() % 100);
          const auto color = static_cast<std::uint8_t>(random());
          for (int y = top; y < top + height; ++y) {
            for (int x = left; x < left + width; ++x) screen.Set(x, y, color);
          }
          break;
        }
        case 2:  // Every pixel.
          for (int y = 0; y < ScreenHeight; ++y) {
            for (int x = 0; x < ScreenWidth; ++x) screen.Set(x, y, static_cast<std::uint8_t>(random() % 4 ? 0 : random()));
          }
          break;
        case 3: break;  // Nothing: nothing may be written.
      }
      const platform::ScreenBox changed = platform::ChangedArea(before, screen);
      const std::string out = WriteFrame(art, screen, changed);
      if (changed.Empty()) {
        EXPECT_TRUE(out.empty());
      }
      shown.Play(out);
      ASSERT_EQ(shown.Cells(), WholeFrame(screen, layout).Cells())
          << layout.columns << "x" << layout.rows << " after step " << step;
    }
  }
}

// A cell drawn as exactly one symbol in two colours is given back as that symbol (or one of the
// same ink, either way round) in those colours: the candidates always hold the right one.
TEST(SymbolMatcher, FindsEverySymbolDrawnInTwoColours) {
  const Rgb ink{250, 200, 10}, paper{20, 40, 120};
  const std::span<const platform::SymbolMask> masks = platform::SymbolMasks();
  for (const platform::SymbolMask& mask : masks) {
    platform::CellPicture cell;
    for (std::size_t i = 0; i < cell.size(); ++i) cell[i] = (mask.ink >> i) & 1 ? ink : paper;
    const platform::SymbolChoice choice = platform::ChooseSymbol(cell);
    const std::uint64_t chosen = masks[choice.symbol].ink;
    const std::string what = "U+" + std::to_string(static_cast<std::uint32_t>(mask.symbol));
    if (mask.ink == 0 || mask.ink == ~std::uint64_t{0}) {
      EXPECT_EQ(choice.symbol, 0u) << what;  // One colour: the space.
      EXPECT_EQ(choice.background, cell[0]) << what;
    } else if (chosen == mask.ink) {
      EXPECT_EQ(choice.foreground, ink) << what;
      EXPECT_EQ(choice.background, paper) << what;
    } else {
      EXPECT_EQ(chosen, ~mask.ink) << what;
      EXPECT_EQ(choice.foreground, paper) << what;
      EXPECT_EQ(choice.background, ink) << what;
    }
  }
}

// Colours that are not two flat ones: the choice is the least error over every symbol, as a plain
// search of all of them, pixel by pixel, finds it (within the rounding of the mean colours).
TEST(SymbolMatcher, ChoosesAsWellAsTryingEverySymbol) {
  std::mt19937 random(23);
  const std::span<const platform::SymbolMask> masks = platform::SymbolMasks();
  const auto error = [](const platform::CellPicture& cell, std::uint64_t ink, const Rgb& foreground, const Rgb& background) {
    double sum = 0;
    for (std::size_t i = 0; i < cell.size(); ++i) {
      const Rgb& drawn = (ink >> i) & 1 ? foreground : background;
      const int r = cell[i].r - drawn.r, g = cell[i].g - drawn.g, b = cell[i].b - drawn.b;
      sum += r * r + g * g + b * b;
    }
    return sum;
  };
  int worse = 0;
  constexpr int Cells = 400;
  for (int trial = 0; trial < Cells; ++trial) {
    // Two or three colours in a symbol's shape, with some noise: the demo's kind of cell.
    platform::CellPicture cell;
    const std::uint64_t shape = masks[random() % masks.size()].ink ^ (random() % 3 == 0 ? masks[random() % masks.size()].ink : 0);
    const Rgb a{static_cast<std::uint8_t>(random()), static_cast<std::uint8_t>(random()), static_cast<std::uint8_t>(random())};
    const Rgb b{static_cast<std::uint8_t>(random()), static_cast<std::uint8_t>(random()), static_cast<std::uint8_t>(random())};
    for (std::size_t i = 0; i < cell.size(); ++i) {
      cell[i] = (shape >> i) & 1 ? a : b;
      if (random() % 8 == 0) cell[i].g = static_cast<std::uint8_t>(random());
    }
    const platform::SymbolChoice choice = platform::ChooseSymbol(cell);
    const double ours = error(cell, masks[choice.symbol].ink, choice.foreground, choice.background);
    double best = 1e18;
    for (const platform::SymbolMask& mask : masks) {
      long sums[2][3] = {}, counts[2] = {};
      for (std::size_t i = 0; i < cell.size(); ++i) {
        const int part = (mask.ink >> i) & 1;
        sums[part][0] += cell[i].r;
        sums[part][1] += cell[i].g;
        sums[part][2] += cell[i].b;
        ++counts[part];
      }
      const auto mean = [&](int part) {
        if (counts[part] == 0) return Rgb{};
        const auto m = [&](int channel) { return static_cast<std::uint8_t>((sums[part][channel] + counts[part] / 2) / counts[part]); };
        return Rgb{m(0), m(1), m(2)};
      };
      best = std::min(best, error(cell, mask.ink, mean(1), mean(0)));
    }
    worse += ours > best * 1.02 + 64;
  }
  EXPECT_EQ(worse, 0) << worse << " of " << Cells << " cells chose worse than the best symbol";
}

}  // namespace
