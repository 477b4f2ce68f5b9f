// What the terminal answers comes first: the environment says little (xterm calls itself
// "xterm" whatever it can do) and is often wrong over SSH. The terminal database still tells
// iTerm2, which is known by its environment only, the colour depth, and what a terminal that
// did not answer can do. Character art is our half blocks unless chafa's symbols are asked for.
#include "platform/display/terminal/output_mode.h"

#include <chafa.h>  // Required for: chafa_term_db_detect(), chafa_term_info_have_seq()

#include <cctype>
#include <string>

namespace platform {
namespace {

// What chafa's terminal database claims for an environment, kept apart from the terminal's own
// answers because it ranks below them.
struct Support {
  bool kitty = false, iterm = false, sixel = false, truecolor = false, indexed256 = false;
};

// Each flag records whether the database knows an escape sequence for that ability; the terminal
// itself is not asked.
Support Detect(char** environment) {
  ChafaTermInfo* info = chafa_term_db_detect(chafa_term_db_get_default(), environment);
  Support support;
  support.kitty = chafa_term_info_have_seq(info, CHAFA_TERM_SEQ_BEGIN_KITTY_IMMEDIATE_IMAGE_V1);
  support.iterm = chafa_term_info_have_seq(info, CHAFA_TERM_SEQ_BEGIN_ITERM2_IMAGE);
  support.sixel = chafa_term_info_have_seq(info, CHAFA_TERM_SEQ_BEGIN_SIXELS);
  support.truecolor = chafa_term_info_have_seq(info, CHAFA_TERM_SEQ_SET_COLOR_FGBG_DIRECT);
  support.indexed256 = chafa_term_info_have_seq(info, CHAFA_TERM_SEQ_SET_COLOR_FGBG_256);
  // The flags are plain copies by now, so the reference can be given back.
  chafa_term_info_unref(info);
  return support;
}

// Tests the richest depth first, so a terminal with both direct and 256 colours gets Truecolor; 16
// colours is the floor when neither is known.
ColorDepth DeepestColors(const Support& support) {
  if (support.truecolor) return ColorDepth::Truecolor;
  if (support.indexed256) return ColorDepth::Indexed256;
  return ColorDepth::Indexed16;
}

OutputMode ChooseWithoutOverlays(TerminalMode requested, const TerminalAbilities& answers, char** environment) {
  const Support support = Detect(environment);
  const ColorDepth colors = DeepestColors(support);
  switch (requested) {
    case TerminalMode::Kitty: return {PictureKind::Kitty, ColorDepth::Truecolor};
    case TerminalMode::Sixel: return {PictureKind::Sixel, ColorDepth::Truecolor};
    case TerminalMode::Iterm: return {PictureKind::Iterm, ColorDepth::Truecolor};
    case TerminalMode::Symbols: return {PictureKind::Symbols, colors};
    case TerminalMode::HalfBlocks: return {PictureKind::HalfBlocks, colors};
    case TerminalMode::Colors256: return {PictureKind::HalfBlocks, ColorDepth::Indexed256};
    case TerminalMode::Colors16: return {PictureKind::HalfBlocks, ColorDepth::Indexed16};
    case TerminalMode::Auto: break;
  }
  // Konsole answers kitty's query and shows a first image, but ignores the edits in place that
  // every later frame is: its sixel is taken instead.
  if (answers.kittyGraphics && !answers.version.starts_with("Konsole")) return {PictureKind::Kitty, ColorDepth::Truecolor};
  if (answers.sixel) return {PictureKind::Sixel, ColorDepth::Truecolor};
  if (support.iterm) return {PictureKind::Iterm, ColorDepth::Truecolor};
  if (!answers.answered) {
    if (support.kitty) return {PictureKind::Kitty, ColorDepth::Truecolor};
    if (support.sixel) return {PictureKind::Sixel, ColorDepth::Truecolor};
  }
  return {PictureKind::HalfBlocks, colors};
}

}  // namespace

OutputMode ChooseOutputMode(TerminalMode requested, const TerminalAbilities& answers, char** environment) {
  OutputMode mode = ChooseWithoutOverlays(requested, answers, environment);
  // Set after the choice, so a requested sixel mode and an automatic one are treated alike.
  mode.sixelOverlays = mode.picture == PictureKind::Sixel && answers.version.starts_with("XTerm(");
  return mode;
}

bool Utf8Locale(char** environment) {
  // Names form the outer loop so that their precedence holds whatever the order of the entries:
  // with LANG=en_US.UTF-8 listed before LC_ALL=C, LC_ALL decides and the result is false.
  for (const std::string_view name : {"LC_ALL=", "LC_CTYPE=", "LANG="}) {
    for (char** entry = environment; entry && *entry; ++entry) {
      const std::string_view text(*entry);
      // The '=' in each name keeps LANG from matching LANGUAGE; an empty value counts as unset and
      // the search goes on.
      if (!text.starts_with(name) || text.size() == name.size()) continue;
      std::string value(text.substr(name.size()));
      for (char& c : value) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      // The first non-empty variable settles it, even with a no.
      return value.find("utf-8") != std::string::npos || value.find("utf8") != std::string::npos;
    }
  }
  return false;
}

std::string_view OutputModeName(OutputMode mode) {
  switch (mode.picture) {
    case PictureKind::Kitty: return "kitty";
    case PictureKind::Sixel: return "sixel";
    case PictureKind::Iterm: return "iterm";
    case PictureKind::Symbols:
    case PictureKind::HalfBlocks: break;
  }
  const bool half = mode.picture == PictureKind::HalfBlocks;
  switch (mode.colors) {
    case ColorDepth::Truecolor: return half ? "halfblocks, truecolor" : "symbols, truecolor";
    case ColorDepth::Indexed256: return half ? "halfblocks, 256 colours" : "symbols, 256 colours";
    case ColorDepth::Indexed16: return half ? "halfblocks, 16 colours" : "symbols, 16 colours";
  }
  return "symbols";
}

}  // namespace platform
