// What the terminal front end draws with: an image protocol, or coloured character art.
#pragma once

#include <string_view>

#include "platform/display/terminal/probe_reply_parser.h"
#include "platform/settings/settings.h"

namespace platform {

enum class PictureKind { Kitty, Sixel, Iterm, Symbols, HalfBlocks };
enum class ColorDepth { Truecolor, Indexed256, Indexed16 };

struct OutputMode {
  PictureKind picture = PictureKind::Symbols;
  ColorDepth colors = ColorDepth::Truecolor;
  // The terminal lays a sixel image over what it shows, through its transparent pixels (xterm);
  // others show their own background there, so their updates must be opaque.
  bool sixelOverlays = false;
  friend bool operator==(const OutputMode&, const OutputMode&) = default;
};

// Kitty, sixel and iTerm2 send an image; the others draw with characters.
constexpr bool IsImageProtocol(PictureKind picture) {
  return picture == PictureKind::Kitty || picture == PictureKind::Sixel || picture == PictureKind::Iterm;
}

// DROMB_TERMINAL_MODE applied to what the terminal answered and to what chafa's terminal database
// says of `environment` (a null-terminated NAME=value list, like environ).
OutputMode ChooseOutputMode(TerminalMode requested, const TerminalAbilities& answers, char** environment);

// Does the mode need the terminal's answers? Only `auto` and sixel (for its largest image) do.
constexpr bool NeedsProbe(TerminalMode requested) {
  return requested == TerminalMode::Auto || requested == TerminalMode::Sixel;
}

std::string_view OutputModeName(OutputMode mode);  // For messages: "sixel", "symbols, 256 colours".

// Does the locale of `environment` (LC_ALL, else LC_CTYPE, else LANG) encode text as UTF-8? Only
// then can the terminal be sent characters beyond ASCII, such as the half block.
bool Utf8Locale(char** environment);

}  // namespace platform
