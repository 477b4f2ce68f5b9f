// The arguments the platform answers (--help, --version), what each prints, and the rest refused.
#include "platform/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/settings/settings.h"

namespace {

using platform::CommandLineAnswer;
using platform::ReadCommandLine;

// One row of the table: the arguments leave out the program name, which the test puts in front. An
// empty badArgument does not by itself mean that nothing was refused, since the empty argument is
// refused too; the answer tells the two apart.
struct ArgumentCase {
  std::vector<std::string> arguments;
  CommandLineAnswer answer;
  std::string badArgument;
};

TEST(CommandLine, OnlyHelpAndVersionAreArgumentsAndHelpWins) {
  // Help wins over version in either order, but a bad argument wins over help even when it comes
  // later: "--help now" is refused for "now". Of several bad ones the first is reported, so "x y"
  // names "x".
  for (const ArgumentCase& c : {
           ArgumentCase{{}, CommandLineAnswer::RunProgram, ""},
           ArgumentCase{{"--help"}, CommandLineAnswer::Help, ""},
           ArgumentCase{{"--version"}, CommandLineAnswer::Version, ""},
           ArgumentCase{{"--version", "--help"}, CommandLineAnswer::Help, ""},
           ArgumentCase{{"--help", "--version"}, CommandLineAnswer::Help, ""},
           ArgumentCase{{"-h"}, CommandLineAnswer::BadArgument, "-h"},
           ArgumentCase{{"--help", "now"}, CommandLineAnswer::BadArgument, "now"},
           ArgumentCase{{"--HELP"}, CommandLineAnswer::BadArgument, "--HELP"},
           ArgumentCase{{""}, CommandLineAnswer::BadArgument, ""},
           ArgumentCase{{"x", "y"}, CommandLineAnswer::BadArgument, "x"},
       }) {
    std::vector<std::string> text{"dromb-demo"};
    text.insert(text.end(), c.arguments.begin(), c.arguments.end());
    // The pointers are taken only once text is complete: a later insertion could move the strings
    // and leave argv dangling.
    std::vector<char*> argv;
    for (std::string& argument : text) argv.push_back(argument.data());
    // As for main, argv ends in a null pointer that the count passed on leaves out.
    argv.push_back(nullptr);
    const platform::CommandLineReading reading = ReadCommandLine(static_cast<int>(text.size()), argv.data());
    EXPECT_EQ(reading.answer, c.answer) << testing::PrintToString(c.arguments);
    EXPECT_EQ(reading.badArgument, c.badArgument) << testing::PrintToString(c.arguments);
  }
}

// The complaint is one line whatever the argument holds: a terminal's control bytes or a newline
// are shown escaped, a long argument cut.
TEST(CommandLine, TheComplaintNamesTheArgumentOnOneSafeLine) {
  const std::string tail = " (the demo takes none; dromb-demo --help lists its settings)";
  // The first entry spells out the pair type so that the bare braces after it can convert to it.
  // In the last one, 200 letters are cut to 80, with the dots inside the quotes.
  for (const auto& [argument, shown] : {std::pair<std::string, std::string>{"-h", "'-h'"},
                                        {"\x1b[2J", "'\\x1B[2J'"},
                                        {"two\nlines", "'two\\x0Alines'"},
                                        {std::string(200, 'a'), "'" + std::string(80, 'a') + "...'"}}) {
    const platform::CommandLineReading reading{CommandLineAnswer::BadArgument, argument};
    EXPECT_EQ(reading.Complaint(), "unknown argument " + shown + tail);
  }
}

TEST(CommandLine, VersionIsTheProjectsOwn) {
  EXPECT_EQ(platform::ProgramVersion(), DROMB_PROJECT_VERSION);
  EXPECT_EQ(platform::VersionText(), std::string("dromb-demo ") + DROMB_PROJECT_VERSION + "\n");
}

// The platform names every setting it knows when it meets an unknown one; --help lists them all.
TEST(CommandLine, HelpListsEverySettingThePlatformKnows) {
  std::string known;
  // If nothing is thrown, known stays empty and the search for the list below fails the test.
  try {
    platform::ParseSettings({{"DROMB_NO_SUCH_SETTING", "1"}});
  } catch (const platform::SettingError& error) {
    known = error.what();
  }
  const std::size_t open = known.find("(known: ");
  ASSERT_NE(open, std::string::npos) << known;
  // Skips the 8 characters of the opening and drops the last one of the message: "(known: A, B)"
  // has 13, so 13 - 0 - 9 = 4 are kept, "A, B". The list must therefore end the message.
  known = known.substr(open + 8, known.size() - open - 9);
  const std::string_view help = platform::HelpText();
  std::size_t start = 0;
  int names = 0;
  while (start < known.size()) {
    const std::size_t comma = known.find(", ", start);
    const std::string name = known.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    // The two spaces and the equals sign keep a name from being found inside a longer one.
    EXPECT_NE(help.find("  " + name + "="), std::string_view::npos) << name << " is missing from --help";
    ++names;
    start = comma == std::string::npos ? known.size() : comma + 2;
  }
  // Without a minimum, a list cut short would pass with hardly a name checked.
  EXPECT_GE(names, 10);
}

// help2man makes the manual page from this text: every line fits a terminal of 80 columns and
// the sections it turns into the page's own are there.
TEST(CommandLine, HelpIsLaidOutForTheTerminalAndTheManualPage) {
  const std::string_view help = platform::HelpText();
  ASSERT_TRUE(help.starts_with("Usage: dromb-demo [--help | --version]\n"));
  // The loop below relies on this: without a final newline, find would return npos, end + 1 would
  // wrap to 0 and the loop would start over forever.
  ASSERT_TRUE(help.ends_with("\n"));
  std::size_t start = 0;
  while (start < help.size()) {
    const std::size_t end = help.find('\n', start);
    EXPECT_LE(end - start, 80u) << help.substr(start, end - start);
    start = end + 1;
  }
  // The newlines on both sides make each heading match only as a whole line.
  for (const char* heading : {"\nKeys:\n", "\nOptions:\n", "\nEnvironment:\n", "\nFiles:\n", "\nExit status:\n"}) {
    EXPECT_NE(help.find(heading), std::string_view::npos) << heading;
  }
  EXPECT_NE(help.find("SVGA256.BGI"), std::string_view::npos);
}

}  // namespace
