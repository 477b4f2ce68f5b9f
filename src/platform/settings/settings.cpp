// Parses each DROMB_* variable; an unknown name or a malformed value is an error of its own.
#include "platform/settings/settings.h"

#include <array>
#include <charconv>
#include <cstdlib>
#include <optional>
#include <utility>
#include <string_view>

#include "platform/files/bounded_file.h"
#include "platform/text/quote_value.h"

namespace platform {
namespace {

// Turns an environment array into a Settings value in two steps: CollectSettingValues gathers the
// prefixed variables into a map, and ParseSettings looks each name up in the Parsers table and
// calls the function found there. Each of those functions writes its own fields of the shared
// Settings, so the order of the calls does not change the result. Bad input leaves as a thrown
// SettingError, mostly by way of Reject, which never returns, so callers need no code after it.
[[noreturn]] void Reject(std::string_view name, std::string_view expected, std::string_view value) {
  throw SettingError(std::string(name) + ": expected " + std::string(expected) + ", got " + QuoteValue(value));
}

// Maps fixed words to the values of one enum. The expected text is written by hand, not built from
// names, so a new row needs a matching change there.
template <typename Choice, std::size_t N>
struct ChoiceTable {
  std::string_view setting;
  std::string_view expected;
  std::array<std::pair<std::string_view, Choice>, N> names;

  Choice Parse(std::string_view value) const {
    for (const auto& [name, choice] : names) {
      if (name == value) return choice;
    }
    Reject(setting, expected, value);
  }
};

constexpr ChoiceTable<FrontEndChoice, 4> FrontEndChoices = {
    "DROMB_VIDEO", "auto, window, terminal or headless",
    {{{"auto", FrontEndChoice::Auto}, {"window", FrontEndChoice::Window},
      {"terminal", FrontEndChoice::Terminal}, {"headless", FrontEndChoice::Headless}}}};

constexpr ChoiceTable<ScaleChoice, 3> ScaleChoices = {
    "DROMB_SCALE", "sharp, integer, nearest or a whole factor from 1 to 8",
    {{{"sharp", ScaleChoice::Sharp}, {"integer", ScaleChoice::Integer}, {"nearest", ScaleChoice::Nearest}}}};

constexpr ChoiceTable<RendererChoice, 3> RendererChoices = {
    "DROMB_RENDERER", "auto, gpu or surface",
    {{{"auto", RendererChoice::Auto}, {"gpu", RendererChoice::Gpu}, {"surface", RendererChoice::Surface}}}};

constexpr ChoiceTable<TerminalMode, 8> TerminalModes = {
    "DROMB_TERMINAL_MODE", "auto, kitty, sixel, iterm, symbols, halfblocks, 256 or 16",
    {{{"auto", TerminalMode::Auto}, {"kitty", TerminalMode::Kitty}, {"sixel", TerminalMode::Sixel},
      {"iterm", TerminalMode::Iterm}, {"symbols", TerminalMode::Symbols},
      {"halfblocks", TerminalMode::HalfBlocks}, {"256", TerminalMode::Colors256},
      {"16", TerminalMode::Colors16}}}};

constexpr int LargestWindowFactor = 8;  // The sharp scaling's largest whole-factor step.

void ParseFrontEnd(Settings& settings, std::string_view value) { settings.frontEnd = FrontEndChoices.Parse(value); }

// A whole factor sets the window's first size and keeps sharp scaling for later resizes.
void ParseScale(Settings& settings, std::string_view value) {
  // Anything with a non-digit goes to the word table, so "2x" and "-1" are rejected there, while
  // "3" goes on to be read as a factor.
  if (value.find_first_not_of("0123456789") != std::string_view::npos) {
    settings.scale = ScaleChoices.Parse(value);
    return;
  }
  int factor = 0;
  const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), factor);
  // A long run of digits overflows int and comes back as an error code, so it is refused like 0 or
  // 9.
  if (error != std::errc() || end != value.data() + value.size() || factor < 1 || factor > LargestWindowFactor) {
    Reject("DROMB_SCALE", ScaleChoices.expected, value);
  }
  settings.windowFactor = factor;
}
void ParseRenderer(Settings& settings, std::string_view value) { settings.renderer = RendererChoices.Parse(value); }
void ParseTerminalMode(Settings& settings, std::string_view value) {
  settings.terminalMode = TerminalModes.Parse(value);
}

void ParseFullscreen(Settings& settings, std::string_view value) {
  if (value == "1") settings.fullscreen = true;
  else if (value == "0") settings.fullscreen = false;
  else Reject("DROMB_FULLSCREEN", "0 or 1", value);
}

void ParseScreenshotDirectory(Settings& settings, std::string_view value) {
  settings.screenshotDirectory = std::string(value);
}

void ParseRecord(Settings& settings, std::string_view value) {
  if (!value.ends_with(".gif")) Reject("DROMB_RECORD", "a file name ending in .gif", value);
  settings.recordPath = std::string(value);
}

void ParseSeed(Settings& settings, std::string_view value) {
  std::uint64_t seed = 0;
  const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), seed);
  // from_chars stops at the first character it cannot use, so "12a" converts 12 and is caught only
  // by the end check. A minus sign or a number beyond 64 bits sets the error instead.
  if (error != std::errc() || end != value.data() + value.size()) {
    Reject("DROMB_SEED", "a whole number from 0 to 18446744073709551615", value);
  }
  settings.seed = seed;
}

[[noreturn]] void RejectScriptFile(const std::string& path, std::string_view why) {
  throw SettingError("DROMB_SCRIPT: cannot read script file " + QuoteValue(path) + ": " + std::string(why));
}

std::string ReadScriptFile(const std::string& path) {
  if (path.empty()) RejectScriptFile(path, "no file name after '@'");
  std::string why;
  std::optional<std::string> text = ReadBoundedFile(path, MaxScriptBytes, why);
  if (!text) RejectScriptFile(path, why);
  return std::move(*text);
}

void ParseScript(Settings& settings, std::string_view value) {
  // Without a leading '@' the value itself is the script; with one, "@demo.txt" names the file
  // demo.txt. The empty test has to come first, since front() on an empty view is undefined.
  if (value.empty() || value.front() != '@') {
    if (value.size() > MaxScriptBytes) throw SettingError("DROMB_SCRIPT: the script is larger than 1 MiB");
    settings.script = std::string(value);
    return;
  }
  settings.scriptFile = std::string(value.substr(1));
  settings.script = ReadScriptFile(settings.scriptFile);
}

void ParseTrace(Settings& settings, std::string_view value) { settings.tracePath = std::string(value); }

void ParseWorkDirectory(Settings& settings, std::string_view value) { settings.workDirectory = std::string(value); }

void ParseSpeed(Settings& settings, std::string_view value) {
  constexpr std::string_view expected = "slow, normal, fast, max or a factor from 0.01 to 1000";
  if (value == "slow") settings.speed = 0.5;
  else if (value == "normal") settings.speed = 1.0;
  else if (value == "fast") settings.speed = 2.0;
  else if (value == "max") settings.speed = 0.0;
  else {
    // strtod rather than from_chars: not every standard library parses floating point there.
    const std::string text(value);
    char* end = nullptr;
    const double factor = std::strtod(text.c_str(), &end);
    // strtod also takes signs, leading blanks, exponents, hexadecimal, inf and nan; this limits
    // the text to digits and points, so "1e3" is refused although it equals 1000.
    const bool plainDecimal = text.find_first_not_of("0123456789.") == std::string::npos;
    // The end check catches text such as "1.2.3", where strtod stops after 1.2. Zero fails the
    // range, which leaves the word max as the one way to get speed 0.
    if (!plainDecimal || end != text.c_str() + text.size() || !(factor >= 0.01 && factor <= 1000)) {
      Reject("DROMB_SPEED", expected, value);
    }
    settings.speed = factor;
  }
}

struct SettingParser {
  std::string_view name;
  void (*parse)(Settings&, std::string_view);
};

// The size must match the rows: a larger one would leave an entry with a null parse pointer. A
// setting added here also joins the list in the unknown-name message.
constexpr std::array<SettingParser, 12> Parsers = {{
    {"DROMB_VIDEO", ParseFrontEnd},
    {"DROMB_SEED", ParseSeed},
    {"DROMB_SCRIPT", ParseScript},
    {"DROMB_TRACE", ParseTrace},
    {"DROMB_SPEED", ParseSpeed},
    {"DROMB_SCALE", ParseScale},
    {"DROMB_FULLSCREEN", ParseFullscreen},
    {"DROMB_RENDERER", ParseRenderer},
    {"DROMB_TERMINAL_MODE", ParseTerminalMode},
    {"DROMB_SCREENSHOT_DIR", ParseScreenshotDirectory},
    {"DROMB_RECORD", ParseRecord},
    {WorkDirectorySetting, ParseWorkDirectory},
}};

std::string KnownNames() {
  std::string names;
  for (const SettingParser& parser : Parsers) names += (names.empty() ? "" : ", ") + std::string(parser.name);
  return names;
}

}  // namespace

SettingValues CollectSettingValues(char** environment) {
  SettingValues values;
  for (char** entry = environment; entry && *entry; ++entry) {
    const std::string_view text(*entry);
    if (!text.starts_with("DROMB_")) continue;
    const std::size_t equals = text.find('=');
    if (equals == std::string_view::npos) continue;
    // The split is at the first '=', so a value may contain more of them: NAME=a=b gives a=b. When
    // a name occurs twice, emplace keeps the first entry.
    values.emplace(std::string(text.substr(0, equals)), std::string(text.substr(equals + 1)));
  }
  return values;
}

Settings ParseSettings(const SettingValues& values) {
  Settings settings;
  // The map iterates in name order, so with several bad settings the alphabetically first one is
  // reported.
  for (const auto& [name, value] : values) {
    const SettingParser* parser = nullptr;
    for (const SettingParser& candidate : Parsers) {
      if (candidate.name == name) parser = &candidate;
    }
    // This comes before the empty check, so an unknown name is an error even without a value.
    if (!parser) throw SettingError(EscapeValue(name) + ": unknown setting (known: " + KnownNames() + ")");
    if (!value.empty()) parser->parse(settings, value);  // An empty value keeps the default.
  }
  return settings;
}

}  // namespace platform
