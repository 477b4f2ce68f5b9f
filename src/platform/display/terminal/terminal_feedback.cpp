// The title through OSC 2; the status line drawn at the bottom row and cleared again.
#include "platform/display/terminal/terminal_feedback.h"

#include <algorithm>
#include <chrono>

#include "platform/display/terminal/picture_writer.h"

namespace platform {
namespace {

// Builds the bytes that show feedback, as a title or as a line at the bottom of the screen, and
// decides from the environment and the terminal's version answer which of the two fits.
// TerminalFeedback writes nothing itself: Show and ClearIfDue return bytes for the caller to send.
// They share the clear time, which Show sets for a status line and ClearIfDue consumes.
constexpr auto StatusShown = std::chrono::seconds(2);
constexpr std::string_view ProgramName = "dromb-demo";

const char* Variable(char** environment, std::string_view name) {
  for (char** entry = environment; entry && *entry; ++entry) {
    const std::string_view text(*entry);
    // The '=' check keeps TERM from matching TERMINFO=..., and the size check keeps that index in
    // range. The result points into the environment; a variable set to nothing gives an empty
    // string, not null, and so still counts as set.
    if (text.size() > name.size() && text.starts_with(name) && text[name.size()] == '=') return *entry + name.size() + 1;
  }
  return nullptr;
}

// Text for the title or the status line: control characters would end or break the sequence.
std::string Printable(std::string_view text) {
  std::string clean;
  // Without the cast, a signed char would make the bytes of UTF-8 text negative and turn them into
  // spaces.
  for (const char c : text) clean += static_cast<unsigned char>(c) < 0x20 || c == 0x7F ? ' ' : c;
  return clean;
}

void AppendBottomLine(std::string& out, const TerminalSize& size) {
  AppendCursorTo(out, std::max(size.rows, 1) - 1, 0);
  // Attributes are reset first, since many terminals erase with the current background colour.
  out += "\x1b[0m\x1b[2K";
}

}  // namespace

bool InMultiplexer(char** environment) {
  if (Variable(environment, "TMUX") || Variable(environment, "STY")) return true;
  const std::string_view term = Variable(environment, "TERM") ? Variable(environment, "TERM") : "";
  return term.starts_with("screen") || term.starts_with("tmux");
}

bool TitlesShown(char** environment, std::string_view version) {
  // Checked first, because programs inside a multiplexer can inherit the variables of the terminal
  // around it.
  if (InMultiplexer(environment)) return false;
  for (const std::string_view name : {"XTerm(", "kitty(", "foot(", "WezTerm", "VTE("}) {
    if (version.starts_with(name)) return true;
  }
  const std::string_view term = Variable(environment, "TERM") ? Variable(environment, "TERM") : "";
  for (const std::string_view name : {"xterm-kitty", "mlterm", "foot", "wezterm"}) {
    if (term.starts_with(name)) return true;
  }
  // Set by the terminal itself, so seen where the program runs in it, not over SSH.
  for (const std::string_view name : {"XTERM_VERSION", "KITTY_WINDOW_ID", "VTE_VERSION", "MLTERM"}) {
    if (Variable(environment, name)) return true;
  }
  return false;
}

TerminalFeedback::TerminalFeedback(bool titlesShown, std::string_view modeName, TerminalSizeReader size,
                                   WallClockReader now)
    : titlesShown_(titlesShown), modeName_(modeName), size_(size), now_(now) {}

std::string TerminalFeedback::Show(std::string_view status) {
  const bool first = !shownAny_;
  shownAny_ = true;
  std::string out;
  if (titlesShown_) {
    out += "\x1b]2;" + std::string(ProgramName) + " (" + modeName_ + ")" +
           (status.empty() ? "" : " - " + Printable(status)) + "\a";
  } else if (!first) {
    const TerminalSize size = size_();
    AppendBottomLine(out, size);
    // The max keeps a width of 0 from becoming a huge unsigned count; 80 columns leave at most 79
    // bytes.
    out += Printable(status).substr(0, static_cast<std::size_t>(std::max(size.columns - 1, 0)));
    clearAt_ = now_() + StatusShown;
  }
  return out;
}

std::string TerminalFeedback::ClearIfDue() {
  if (!clearAt_ || now_() < *clearAt_) return {};
  // Forgotten before returning, so one status line is cleared once.
  clearAt_.reset();
  std::string out;
  // The size is read anew, as the bottom row may have moved since Show.
  AppendBottomLine(out, size_());
  return out;
}

}  // namespace platform
