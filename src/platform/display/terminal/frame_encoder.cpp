// chafa scales the frame to the layout's cells and writes it in the chosen protocol or as
// coloured symbols; this file places that output at the layout's cells.
#include "platform/display/terminal/frame_encoder.h"

#include <chafa.h>

#include <algorithm>
#include <string_view>

#include "platform/display/frame_pixels.h"

namespace platform {
namespace {

constexpr std::uint32_t OpaqueAlpha = 0xFF000000;
constexpr std::string_view KittyDeleteImages = "\x1b_Ga=d,d=A\x1b\\";

// A terminal that chafa knows to speak the protocol, to borrow its sequences from when the
// protocol is forced on a terminal the database does not credit with it.
char* const* ProtocolExample(PictureKind picture) {
  static char kitty[] = "TERM=xterm-kitty";
  static char sixel[] = "TERM=mlterm";
  static char iterm[] = "TERM_PROGRAM=iTerm.app";
  static char* const kittyEnvironment[] = {kitty, nullptr};
  static char* const sixelEnvironment[] = {sixel, nullptr};
  static char* const itermEnvironment[] = {iterm, nullptr};
  switch (picture) {
    case PictureKind::Kitty: return kittyEnvironment;
    case PictureKind::Sixel: return sixelEnvironment;
    case PictureKind::Iterm: return itermEnvironment;
    case PictureKind::Symbols:
    case PictureKind::HalfBlocks: break;
  }
  return nullptr;
}

ChafaTermInfo* MakeTermInfo(PictureKind picture, char** environment) {
  ChafaTermDb* db = chafa_term_db_get_default();
  ChafaTermInfo* info = chafa_term_db_detect(db, environment);
  if (char* const* example = ProtocolExample(picture)) {
    ChafaTermInfo* source = chafa_term_db_detect(db, const_cast<gchar**>(example));
    chafa_term_info_supplement(info, source);
    chafa_term_info_unref(source);
  }
  // A forced colour depth needs its colour sequences even where the database lacks them.
  ChafaTermInfo* fallback = chafa_term_db_get_fallback_info(db);
  chafa_term_info_supplement(info, fallback);
  chafa_term_info_unref(fallback);
  return info;
}

ChafaPixelMode PixelModeOf(PictureKind picture) {
  switch (picture) {
    case PictureKind::Kitty: return CHAFA_PIXEL_MODE_KITTY;
    case PictureKind::Sixel: return CHAFA_PIXEL_MODE_SIXELS;
    case PictureKind::Iterm: return CHAFA_PIXEL_MODE_ITERM2;
    case PictureKind::Symbols:
    case PictureKind::HalfBlocks: break;
  }
  return CHAFA_PIXEL_MODE_SYMBOLS;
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

void AppendCursorTo(std::string& out, int row, int column) {  // From 0.
  out += "\x1b[";
  out += std::to_string(row + 1);
  out += ';';
  out += std::to_string(column + 1);
  out += 'H';
}

}  // namespace

FrameEncoder::FrameEncoder(OutputMode mode, char** environment)
    : mode_(mode), termInfo_(MakeTermInfo(mode.picture, environment)), pixels_(ScreenWidth * ScreenHeight) {
  MakeCanvas();
}

FrameEncoder::~FrameEncoder() {
  chafa_canvas_unref(canvas_);
  chafa_term_info_unref(termInfo_);
}

void FrameEncoder::SetLayout(const PictureLayout& layout) {
  if (layout == layout_) return;
  layout_ = layout;
  MakeCanvas();
}

void FrameEncoder::MakeCanvas() {
  ChafaCanvasConfig* config = chafa_canvas_config_new();
  chafa_canvas_config_set_geometry(config, layout_.columns, layout_.rows);
  chafa_canvas_config_set_pixel_mode(config, PixelModeOf(mode_.picture));
  chafa_canvas_config_set_canvas_mode(config, CanvasModeOf(mode_.colors));
  // The picture is flat colour: dithering would only add noise, and preprocessing would shift hues.
  chafa_canvas_config_set_dither_mode(config, CHAFA_DITHER_MODE_NONE);
  chafa_canvas_config_set_preprocessing_enabled(config, FALSE);
  chafa_canvas_config_set_color_space(config, CHAFA_COLOR_SPACE_RGB);

  int cellWidth = layout_.cellWidth, cellHeight = layout_.cellHeight;
  if (mode_.picture == PictureKind::Kitty || mode_.picture == PictureKind::Iterm) {
    // These terminals scale the image to its cells themselves: sending more pixels than the
    // frame has would only make every frame bigger.
    cellWidth = std::clamp(ScreenWidth / layout_.columns, 1, cellWidth);
    cellHeight = std::clamp(ScreenHeight / layout_.rows, 1, cellHeight);
  }
  chafa_canvas_config_set_cell_geometry(config, cellWidth, cellHeight);

  ChafaSymbolMap* symbols = chafa_symbol_map_new();
  if (mode_.picture == PictureKind::HalfBlocks) {
    chafa_symbol_map_add_by_tags(symbols, static_cast<ChafaSymbolTags>(CHAFA_SYMBOL_TAG_VHALF | CHAFA_SYMBOL_TAG_SPACE |
                                                                       CHAFA_SYMBOL_TAG_SOLID));
    // With four symbols the exhaustive search is both exact and cheaper than chafa's shortcut
    // (measured: about half the processor time per frame).
    chafa_canvas_config_set_work_factor(config, 1.0f);
  } else {
    chafa_symbol_map_add_by_tags(symbols, static_cast<ChafaSymbolTags>(CHAFA_SYMBOL_TAG_BLOCK | CHAFA_SYMBOL_TAG_BORDER |
                                                                       CHAFA_SYMBOL_TAG_SPACE | CHAFA_SYMBOL_TAG_SOLID));
    chafa_symbol_map_remove_by_tags(symbols, static_cast<ChafaSymbolTags>(CHAFA_SYMBOL_TAG_WIDE | CHAFA_SYMBOL_TAG_BAD));
  }
  chafa_canvas_config_set_symbol_map(config, symbols);
  chafa_symbol_map_unref(symbols);

  if (canvas_) chafa_canvas_unref(canvas_);
  canvas_ = chafa_canvas_new(config);
  chafa_canvas_config_unref(config);
}

std::string_view FrameEncoder::ClosingBytes() const {
  return mode_.picture == PictureKind::Kitty ? KittyDeleteImages : std::string_view();
}

void FrameEncoder::Encode(const Surface& screen, const Palette& palette, std::string& out) {
  ExpandFrame(screen, palette, pixels_);
  for (std::uint32_t& pixel : pixels_) pixel |= OpaqueAlpha;
  // 0xAARRGGBB in memory on a little-endian machine is the byte order B, G, R, A.
  chafa_canvas_draw_all_pixels(canvas_, CHAFA_PIXEL_BGRA8_UNASSOCIATED, reinterpret_cast<const guint8*>(pixels_.data()),
                               ScreenWidth, ScreenHeight, ScreenWidth * 4);
  GString* printed = chafa_canvas_print(canvas_, termInfo_);
  const std::string_view text(printed->str, printed->len);
  if (IsImageProtocol(mode_.picture)) {
    // kitty keeps every image it was sent: the last frame's goes before the next is placed.
    if (mode_.picture == PictureKind::Kitty) out += KittyDeleteImages;
    AppendCursorTo(out, layout_.row, layout_.column);
    out += text;
  } else {
    // chafa ends each row with a newline; each row is placed at its own cell instead, so the
    // picture can sit anywhere without scrolling.
    std::size_t start = 0;
    for (int row = 0; start < text.size(); ++row) {
      const std::size_t end = std::min(text.find('\n', start), text.size());
      AppendCursorTo(out, layout_.row + row, layout_.column);
      out += text.substr(start, end - start);
      start = end + 1;
    }
  }
  g_string_free(printed, TRUE);
}

}  // namespace platform
