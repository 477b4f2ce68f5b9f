// DROMB_* settings: accepted values, defaults, and a one-line error for every bad one.
#include "platform/settings/settings.h"

#include <gtest/gtest.h>

#include <fstream>

#include "support/test_platform.h"

namespace platform {
namespace {

// Passes name and value pairs to ParseSettings and checks the resulting Settings, or the
// SettingError for a value that is refused. The good cases cover defaults, named choices, numbers
// and scripts given directly or read from a file after an at sign. The bad ones check the message,
// which must name the setting, stay on one line and quote long or unprintable values in a short,
// escaped form. The last test covers the step before parsing, in which CollectSettingValues picks
// the pairs out of an environment array.
TEST(Settings, DefaultsWhenNothingIsSet) {
  const Settings settings = ParseSettings({});
  EXPECT_EQ(settings.frontEnd, FrontEndChoice::Auto);
  EXPECT_FALSE(settings.seed.has_value());
  EXPECT_EQ(settings.script, "");
  EXPECT_EQ(settings.tracePath, "");
  EXPECT_EQ(settings.speed, 1.0);
  EXPECT_EQ(settings.renderer, RendererChoice::Auto);
}

TEST(Settings, AcceptedValues) {
  const Settings settings = ParseSettings({{"DROMB_VIDEO", "headless"},
                                           {"DROMB_SEED", "18446744073709551615"},
                                           {"DROMB_SCRIPT", "a wait q"},
                                           {"DROMB_TRACE", "calls.txt"},
                                           {"DROMB_SPEED", "max"}});
  EXPECT_EQ(settings.frontEnd, FrontEndChoice::Headless);
  EXPECT_EQ(settings.seed, 18446744073709551615ULL);
  EXPECT_EQ(settings.script, "a wait q");
  EXPECT_EQ(settings.tracePath, "calls.txt");
  // "max" is stored as a speed of 0. The number 0 is still refused as a value, so the name is the
  // way to ask for it.
  EXPECT_EQ(settings.speed, 0.0);
}

TEST(Settings, FrontEndChoices) {
  const Settings settings = ParseSettings({{"DROMB_VIDEO", "terminal"},
                                           {"DROMB_SCALE", "integer"},
                                           {"DROMB_FULLSCREEN", "1"},
                                           {"DROMB_RENDERER", "surface"},
                                           {"DROMB_TERMINAL_MODE", "256"},
                                           {"DROMB_SCREENSHOT_DIR", "/tmp/shots"},
                                           {"DROMB_RECORD", "run.gif"}});
  EXPECT_EQ(settings.frontEnd, FrontEndChoice::Terminal);
  EXPECT_EQ(settings.scale, ScaleChoice::Integer);
  // A named scaling leaves the window factor at 0, which therefore means that no factor was given.
  EXPECT_EQ(settings.windowFactor, 0);
  EXPECT_TRUE(settings.fullscreen);
  EXPECT_EQ(settings.renderer, RendererChoice::Surface);
  EXPECT_EQ(settings.terminalMode, TerminalMode::Colors256);
  EXPECT_EQ(settings.screenshotDirectory, "/tmp/shots");
  EXPECT_EQ(settings.recordPath, "run.gif");
  EXPECT_EQ(ParseSettings({{"DROMB_VIDEO", "window"}}).frontEnd, FrontEndChoice::Window);
  EXPECT_EQ(ParseSettings({{"DROMB_RENDERER", "gpu"}}).renderer, RendererChoice::Gpu);
}

// A whole factor is the window's first size; the scaling stays sharp for later resizes.
TEST(Settings, ScaleTakesAWholeFactorForTheFirstWindowSize) {
  // The first pair spells out its type because the list takes its element type from there; the
  // others are bare braces. "03" shows that a leading zero is accepted and the number is still
  // read as decimal.
  for (const auto& [value, factor] : {std::pair<const char*, int>{"1", 1}, {"2", 2}, {"8", 8}, {"03", 3}}) {
    const Settings settings = ParseSettings({{"DROMB_SCALE", value}});
    EXPECT_EQ(settings.windowFactor, factor) << value;
    EXPECT_EQ(settings.scale, ScaleChoice::Sharp) << value;
  }
}

TEST(Settings, SpeedNamesAndFactors) {
  struct Case {
    const char* value;
    double speed;
  };
  // 1000 is accepted when written out, but the same number as 1e3 is a bad setting below:
  // exponents are not part of the format.
  for (const Case& c : {Case{"slow", 0.5}, Case{"normal", 1}, Case{"fast", 2}, Case{"max", 0}, Case{"1.5", 1.5},
                        Case{"0.01", 0.01}, Case{"1000", 1000}}) {
    // The comparison is exact, so "0.01" must parse to the very double that the compiler makes of
    // 0.01.
    EXPECT_EQ(ParseSettings({{"DROMB_SPEED", c.value}}).speed, c.speed) << c.value;
  }
}

TEST(Settings, EmptyValueKeepsTheDefault) {
  // An empty value counts as not set. Read as a number it would be an error, as "12abc" is.
  EXPECT_EQ(ParseSettings({{"DROMB_SEED", ""}}).seed, std::nullopt);
  EXPECT_EQ(ParseSettings({{"DROMB_SPEED", ""}}).speed, 1.0);
}

struct BadSetting {
  const char* name;
  const char* value;
  // Only the beginning is compared, so a case may stop as soon as the text identifies the error,
  // as "DROMB_SEED: expected" does.
  const char* messageStart;
  friend void PrintTo(const BadSetting& c, std::ostream* os) { *os << c.name << "=" << c.value; }
};

class BadSettings : public ::testing::TestWithParam<BadSetting> {};

TEST_P(BadSettings, AreRejectedWithAMessageNamingThem) {
  const BadSetting& c = GetParam();
  try {
    ParseSettings({{c.name, c.value}});
    FAIL() << c.name << "=" << c.value << " was accepted";
  } catch (const SettingError& error) {
    const std::string message = error.what();
    EXPECT_TRUE(message.starts_with(c.messageStart)) << message;
    // The cases compare only the start of the message, so this check is what covers the rest of it
    // for line breaks.
    EXPECT_EQ(message.find('\n'), std::string::npos);
  }
}

// The numbers sit just outside what is accepted: 0 and 9 around the factors 1 to 8, and 2 to the
// power of 64 for the seed. A misspelt name such as DROMB_SEEED is an error rather than being
// ignored, and an escape byte in a name is escaped just like one in a value.
INSTANTIATE_TEST_SUITE_P(
    Values, BadSettings,
    ::testing::Values(BadSetting{"DROMB_VIDEO", "vga", "DROMB_VIDEO: expected auto, window, terminal or headless, got 'vga'"},
                      BadSetting{"DROMB_SCALE", "blurry", "DROMB_SCALE: expected sharp, integer, nearest or a whole factor from 1 to 8, got 'blurry'"},
                      BadSetting{"DROMB_SCALE", "0", "DROMB_SCALE: expected sharp"},
                      BadSetting{"DROMB_SCALE", "9", "DROMB_SCALE: expected sharp"},
                      BadSetting{"DROMB_SCALE", "-2", "DROMB_SCALE: expected sharp"},
                      BadSetting{"DROMB_SCALE", "2.5", "DROMB_SCALE: expected sharp"},
                      BadSetting{"DROMB_SCALE", "99999999999", "DROMB_SCALE: expected sharp"},
                      BadSetting{"DROMB_FULLSCREEN", "yes", "DROMB_FULLSCREEN: expected 0 or 1"},
                      BadSetting{"DROMB_RENDERER", "opengl", "DROMB_RENDERER: expected auto, gpu or surface, got 'opengl'"},
                      BadSetting{"DROMB_TERMINAL_MODE", "ascii", "DROMB_TERMINAL_MODE: expected auto, kitty"},
                      BadSetting{"DROMB_RECORD", "run.mp4", "DROMB_RECORD: expected a file name ending in .gif"},
                      BadSetting{"DROMB_SEED", "-1", "DROMB_SEED: expected a whole number"},
                      BadSetting{"DROMB_SEED", "12abc", "DROMB_SEED: expected"},
                      BadSetting{"DROMB_SEED", "18446744073709551616", "DROMB_SEED: expected"},
                      BadSetting{"DROMB_SPEED", "0", "DROMB_SPEED: expected slow, normal, fast, max or a factor"},
                      BadSetting{"DROMB_SPEED", "1e3", "DROMB_SPEED: expected"},
                      BadSetting{"DROMB_SPEED", "fast!", "DROMB_SPEED: expected"},
                      BadSetting{"DROMB_SPEED", "-2", "DROMB_SPEED: expected"},
                      BadSetting{"DROMB_SCRIPT", "@/nonexistent/keys.txt", "DROMB_SCRIPT: cannot read script file"},
                      BadSetting{"DROMB_SEEED", "1", "DROMB_SEEED: unknown setting (known: DROMB_VIDEO"},
                      BadSetting{"DROMB_SCRIPT", "@/", "DROMB_SCRIPT: cannot read script file '/': it is a directory"},
                      BadSetting{"DROMB_SCRIPT", "@", "DROMB_SCRIPT: cannot read script file '': no file name"},
                      // What a terminal would act on is shown escaped.
                      BadSetting{"DROMB_VIDEO", "\x1B[2J\x07", "DROMB_VIDEO: expected auto, window, terminal or headless, got '\\x1B[2J\\x07'"},
                      BadSetting{"DROMB_X\x1B", "1", "DROMB_X\\x1B: unknown setting"}));

// An endless file is read no further than the limit. (Not on Windows, which has no such device.)
TEST(Settings, AnEndlessScriptFileIsReadNoFurtherThanTheLimit) {
  try {
    // The text after the at sign is a path. /dev/zero never reports an end of file, so a reader
    // that waited for one before checking the size would not return.
    ParseSettings({{"DROMB_SCRIPT", "@/dev/zero"}});
    FAIL() << "DROMB_SCRIPT=@/dev/zero was accepted";
  } catch (const SettingError& error) {
    EXPECT_STREQ(error.what(), "DROMB_SCRIPT: cannot read script file '/dev/zero': larger than 1 MiB");
  }
}

// However long the value, the message quotes at most 80 characters of it.
TEST(Settings, LongBadValuesAreQuotedShort) {
  struct Case {
    std::string value;
    std::string shown;
  };
  // Each escape is four characters long, a backslash, an x and two digits, so 20 of them make
  // exactly 80.
  std::string escapes;  // Twenty escapes fill the 80 characters.
  for (int i = 0; i < 20; ++i) escapes += "\\xFF";
  // The third case shows that an escape is never cut in two. After the "v" there is room for 19
  // escapes, 1 + 19 * 4 = 77 characters; a twentieth would reach 81, so the quote stops at 77.
  // That is why only 76 characters of the escapes are expected there.
  const Case cases[] = {
      {std::string(131'072, 'v'), std::string(80, 'v') + "..."},
      {std::string(100, '\xFF'), escapes + "..."},
      {"v" + std::string(100, '\xFF'), "v" + escapes.substr(0, 76) + "..."},
  };
  for (const Case& c : cases) {
    try {
      ParseSettings({{"DROMB_VIDEO", c.value}});
      FAIL() << "accepted";
    } catch (const SettingError& error) {
      const std::string message = error.what();
      const std::string prefix = "DROMB_VIDEO: expected auto, window, terminal or headless, got '";
      // The failure output is cut to 200 characters, so that a message quoting the whole
      // 131072-byte value would not flood the log.
      ASSERT_TRUE(message.starts_with(prefix)) << message.substr(0, 200);
      // Comparing all that follows the prefix also proves that nothing comes after the closing
      // quote.
      EXPECT_EQ(message.substr(prefix.size()), c.shown + "'");
    }
  }
}

// A script, given or in a file, has a limit of 1 MiB; one of exactly that size is taken.
TEST(Settings, ScriptSizeLimit) {
  const std::filesystem::path directory = testing_support::MakeTempDirectory();
  // Spaces will do, because ParseSettings stores the script as text and only its size matters
  // here.
  const std::string largest(MaxScriptBytes, ' ');
  // The unnamed stream is destroyed at the end of the statement, which flushes and closes the file
  // before ParseSettings reads it.
  std::ofstream(directory / "largest.txt") << largest;
  std::ofstream(directory / "larger.txt") << largest << 'q';
  EXPECT_EQ(ParseSettings({{"DROMB_SCRIPT", "@" + (directory / "largest.txt").string()}}).script, largest);
  EXPECT_EQ(ParseSettings({{"DROMB_SCRIPT", largest}}).script.size(), MaxScriptBytes);
  // Both ways of giving a script are tried with one byte too many: first the file, then the value
  // itself.
  for (const std::string& value : {"@" + (directory / "larger.txt").string(), largest + "q"}) {
    try {
      ParseSettings({{"DROMB_SCRIPT", value}});
      // Unlike FAIL, this does not return, so the second value is still tried and the directory is
      // still removed.
      ADD_FAILURE() << "a script of " << value.size() << " bytes was accepted";
    } catch (const SettingError& error) {
      EXPECT_NE(std::string(error.what()).find("larger than 1 MiB"), std::string::npos) << error.what();
    }
  }
  std::filesystem::remove_all(directory);
}

TEST(Settings, ScriptFromAFile) {
  const std::filesystem::path directory = testing_support::MakeTempDirectory();
  // Binary mode keeps the line ends as written on every platform. The script must come back byte
  // for byte, with its indentation and its final newline.
  std::ofstream(directory / "keys.txt", std::ios::binary) << "a\nwait\n  q\n";
  EXPECT_EQ(ParseSettings({{"DROMB_SCRIPT", "@" + (directory / "keys.txt").string()}}).script, "a\nwait\n  q\n");
  std::filesystem::remove_all(directory);
}

TEST(Settings, CollectsOnlyBgiVariables) {
  // "DROMB_SCRIPT=a=b" must be split at its first equals sign only, giving the value "a=b". "HOME"
  // lacks the prefix, and "DROMB" has neither the underscore nor a value, so both are left out.
  char a[] = "DROMB_SEED=5", b[] = "HOME=/root", c[] = "DROMB_SCRIPT=a=b", d[] = "DROMB";
  // The null pointer marks the end of the array, as it does in the environment a process is given.
  char* environment[] = {a, b, c, d, nullptr};
  const SettingValues values = CollectSettingValues(environment);
  // The parentheses around the expected value keep the macro from taking the commas inside the
  // braces as separators between its arguments.
  EXPECT_EQ(values, (SettingValues{{"DROMB_SEED", "5"}, {"DROMB_SCRIPT", "a=b"}}));
}

}  // namespace
}  // namespace platform
