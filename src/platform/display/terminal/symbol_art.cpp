// chafa scales the frame to the layout's cells and picks a symbol and two colours per cell; each
// of its rows is placed at its own cell. chafa runs on one thread: the picture is small and the
// start-up of its workers cost more than they saved (7.7 against 15 ms a frame in half blocks).
#include "platform/display/terminal/symbol_art.h"

#include <chafa.h>  // Required for: chafa_canvas_new(), chafa_symbol_map_new(), chafa_term_db_detect()

#include <algorithm>
#include <string_view>

#include "platform/display/frame_pixels.h"

namespace platform {
namespace {

constexpr std::uint32_t OpaqueAlpha = 0xFF000000;

ChafaTermInfo* MakeTermInfo(char** environment) {
  ChafaTermDb* db = chafa_term_db_get_default();
  ChafaTermInfo* info = chafa_term_db_detect(db, environment);
  // A forced colour depth needs its colour sequences even where the database lacks them.
  ChafaTermInfo* fallback = chafa_term_db_get_fallback_info(db);
  chafa_term_info_supplement(info, fallback);
  chafa_term_info_unref(fallback);
  return info;
}

ChafaCanvasMode CanvasModeOf(ColorDepth colors) {
  switch (colors) {
    case ColorDepth::Truecolor: return CHAFA_CANVAS_MODE_TRUECOLOR;
    // The 240 colours above the first 16, whose look every terminal theme changes.
    case ColorDepth::Indexed256: return CHAFA_CANVAS_MODE_INDEXED_240;
    case ColorDepth::Indexed16: return CHAFA_CANVAS_MODE_INDEXED_16;
  }
  return CHAFA_CANVAS_MODE_TRUECOLOR;
}

}  // namespace

SymbolArt::SymbolArt(ColorDepth colors, char** environment)
    : colors_(colors), termInfo_(MakeTermInfo(environment)), pixels_(ScreenWidth * ScreenHeight) {
  chafa_set_n_threads(1);
}

SymbolArt::~SymbolArt() {
  if (canvas_) chafa_canvas_unref(canvas_);
  chafa_term_info_unref(termInfo_);
}

void SymbolArt::SetLayout(const PictureLayout& layout) {
  layout_ = layout;
  ChafaCanvasConfig* config = chafa_canvas_config_new();
  chafa_canvas_config_set_geometry(config, layout_.columns, layout_.rows);
  chafa_canvas_config_set_canvas_mode(config, CanvasModeOf(colors_));
  // The picture is flat colour: dithering would only add noise, and preprocessing would shift hues.
  chafa_canvas_config_set_dither_mode(config, CHAFA_DITHER_MODE_NONE);
  chafa_canvas_config_set_preprocessing_enabled(config, FALSE);
  chafa_canvas_config_set_color_space(config, CHAFA_COLOR_SPACE_RGB);
  chafa_canvas_config_set_cell_geometry(config, layout_.cellWidth, layout_.cellHeight);
  ChafaSymbolMap* symbols = chafa_symbol_map_new();
  chafa_symbol_map_add_by_tags(symbols, static_cast<ChafaSymbolTags>(CHAFA_SYMBOL_TAG_BLOCK | CHAFA_SYMBOL_TAG_BORDER |
                                                                     CHAFA_SYMBOL_TAG_SPACE | CHAFA_SYMBOL_TAG_SOLID));
  chafa_symbol_map_remove_by_tags(symbols, static_cast<ChafaSymbolTags>(CHAFA_SYMBOL_TAG_WIDE | CHAFA_SYMBOL_TAG_BAD));
  chafa_canvas_config_set_symbol_map(config, symbols);
  chafa_symbol_map_unref(symbols);
  if (canvas_) chafa_canvas_unref(canvas_);
  canvas_ = chafa_canvas_new(config);
  chafa_canvas_config_unref(config);
}

void SymbolArt::Write(const Surface& screen, const Palette& palette, const ScreenBox& changed, std::string& out) {
  if (changed.Empty() || !canvas_) return;
  ExpandFrame(screen, palette, pixels_);
  for (std::uint32_t& pixel : pixels_) pixel |= OpaqueAlpha;
  // 0xAARRGGBB in memory on a little-endian machine is the byte order B, G, R, A.
  chafa_canvas_draw_all_pixels(canvas_, CHAFA_PIXEL_BGRA8_UNASSOCIATED, reinterpret_cast<const guint8*>(pixels_.data()),
                               ScreenWidth, ScreenHeight, ScreenWidth * 4);
  GString* printed = chafa_canvas_print(canvas_, termInfo_);
  const std::string_view text(printed->str, printed->len);
  // chafa ends each row with a newline; each row is placed at its own cell instead, so the
  // picture can sit anywhere without scrolling.
  std::size_t start = 0;
  for (int row = 0; start < text.size(); ++row) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    AppendCursorTo(out, layout_.row + row, layout_.column);
    out += text.substr(start, end - start);
    start = end + 1;
  }
  g_string_free(printed, TRUE);
}

}  // namespace platform
