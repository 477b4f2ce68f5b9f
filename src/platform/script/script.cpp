// The script's token grammar: one character, <Name>, <code:N>, +N, wait, shot:PATH.
#include "platform/script/script.h"

#include <charconv>

#include "platform/script/script_key_names.h"
#include "platform/settings/settings.h"
#include "platform/text/quote_value.h"

namespace platform {
namespace {

constexpr long long MaxAdvanceMillis = 86'400'000;  // One day of virtual time per token.

// Only the kind and key are set here; ParseToken fills in the advance or the path afterwards for
// the kinds that carry one.
ScriptAction Action(ScriptAction::Kind kind, Keystroke key = {}) {
  ScriptAction action;
  action.kind = kind;
  action.key = key;
  return action;
}

// Never returns, so callers may use a parsed value right after their check, and ParseToken may end
// without a return.
[[noreturn]] void Reject(std::string_view token, std::string_view why) {
  throw SettingError("DROMB_SCRIPT: " + std::string(why) + " " + QuoteValue(token));
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// Digits only: no sign, so "-0" is as wrong as "-1".
std::optional<long long> ParseWhole(std::string_view digits, long long high) {
  // from_chars would accept a leading minus, so signs are refused first. An empty string passes
  // this test and is caught below.
  if (digits.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
  long long value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // A number too large for long long comes back as an error instead of wrapping.
  if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() || value < 0 || value > high) {
    return std::nullopt;
  }
  return value;
}

// Expects the brackets with at least one character between them, which ParseToken has checked.
// Errors quote the whole token, brackets included.
ScriptAction ParseNamedKey(std::string_view token) {
  const std::string_view name = token.substr(1, token.size() - 2);
  if (name == "Ctrl-Break") return Action(ScriptAction::Kind::Break);
  if (name.starts_with("code:")) {
    // The bound of 255 keeps the cast below lossless. <code:32> is how a script types a space,
    // since a bare one only separates tokens.
    const auto code = ParseWhole(name.substr(5), 255);
    if (!code) Reject(token, "a raw code must be 0 to 255 in");
    return Action(ScriptAction::Kind::Key, Keystroke::Character(static_cast<std::uint8_t>(*code)));
  }
  const std::optional<Keystroke> key = KeystrokeNamed(name);
  if (!key) Reject(token, "unknown key name");
  return Action(ScriptAction::Kind::Key, *key);
}

ScriptAction ParseToken(std::string_view token) {
  // Tested before the prefixes, so a lone "+" or "<" is a plain key.
  if (token.size() == 1) {
    const auto c = static_cast<unsigned char>(token[0]);
    if (c < 33 || c > 126) Reject(token, "not a printable character");
    return Action(ScriptAction::Kind::Key, Keystroke::Character(c));
  }
  // "<>" has no name inside and falls through to the unknown token error.
  if (token.front() == '<' && token.back() == '>' && token.size() > 2) return ParseNamedKey(token);
  if (token.front() == '+') {
    const auto millis = ParseWhole(token.substr(1), MaxAdvanceMillis);
    if (!millis) Reject(token, "a pause must be +0 to +86400000 milliseconds, not");
    ScriptAction action = Action(ScriptAction::Kind::Advance);
    action.advance = *millis * NanosPerMilli;
    return action;
  }
  if (token == "wait") return Action(ScriptAction::Kind::Wait);
  if (token.starts_with("shot:")) {
    if (token.size() == 5) Reject(token, "a snapshot needs a file name in");
    ScriptAction action = Action(ScriptAction::Kind::Shot);
    action.path = std::string(token.substr(5));
    return action;
  }
  Reject(token, "unknown token");
}

}  // namespace

// The first bad token throws, so no partial list is returned; blank text gives an empty one.
std::vector<ScriptAction> ParseScript(std::string_view text) {
  std::vector<ScriptAction> actions;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && IsSpace(text[i])) ++i;
    const std::size_t start = i;
    while (i < text.size() && !IsSpace(text[i])) ++i;
    // Trailing whitespace leaves an empty token here, and ParseToken needs at least one character
    // for front() and back().
    if (i > start) actions.push_back(ParseToken(text.substr(start, i - start)));
  }
  return actions;
}

}  // namespace platform
