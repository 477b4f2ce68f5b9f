// The page's key events and typed text on any strings and modifiers: nothing faults, a key left
// to the browser delivers nothing, and only keys, the break request and commands are delivered.
#include <cstdlib>
#include <string_view>

#include "platform/display/web/web_keys.h"
#include "platform/keyboard/pc_keyboard.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const int modifiers = data[0] & 31;
  const bool repeat = (data[0] & 32) != 0;
  const std::string_view text(reinterpret_cast<const char*>(data + 2), size - 2);
  const std::size_t cut = text.empty() ? 0 : data[1] % (text.size() + 1);
  const std::string_view code = text.substr(0, cut), key = text.substr(cut);

  const platform::PageKeyOutcome outcome = platform::TranslatePageKeyDown(code, key, modifiers, repeat);
  if (!outcome.taken && (!outcome.deliver.empty() || outcome.toggleFullscreen)) std::abort();
  if ((modifiers & platform::page_modifier::Meta) && outcome.taken) std::abort();
  for (const platform::KeyAction& action : outcome.deliver) {
    using Kind = platform::KeyAction::Kind;
    if (action.kind != Kind::Key && action.kind != Kind::Break && action.kind != Kind::Command) std::abort();
  }

  // Typed text: one code at most per byte, each a printable PC character.
  const auto typed = platform::TranslateText(text);
  if (typed.size() > text.size()) std::abort();
  for (const platform::Keystroke& keystroke : typed) {
    if (keystroke.extended || keystroke.code < 0x20) std::abort();
  }
  return 0;
}
