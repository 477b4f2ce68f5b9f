// dromb-demo.exe under Wine, held to the native dromb-demo: the same answers, exit codes,
// snapshots, trace and recording, byte for byte, and paths with any character in them.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "e2e/windows/wine_demo.h"

namespace {

using testing_support::BinaryRun;
using testing_support::Environment;
using testing_support::WithCrLf;

// Reads the file in binary mode, so line endings and picture data are compared as stored. A file
// that cannot be opened gives an empty string and no error, so two absent files would compare
// equal; the tests below therefore also check existence, size or exit codes.
std::string Bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class WineProgram : public testing_support::WineDemoTest {};

// The native run is the reference, so the texts themselves are not written here and may change
// without touching this test.
TEST_F(WineProgram, AnswersHelpVersionAndBadArgumentsAsTheNativeDemo) {
  // Only the first list spells out its type: the loop's element type is deduced from it, and the
  // other braces convert to it.
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"--version"}, {"--help"}, {"--version", "--help"}, {"-x"}}) {
    const BinaryRun native = RunNative({}, arguments);
    const BinaryRun exe = testing_support::RunWineDemo(directory_, {}, arguments);
    EXPECT_EQ(exe.exitCode, native.exitCode) << arguments[0];
    // The native text is converted, not the exe's stripped, so a bare "\n" from the exe fails too:
    // "a\n" has to arrive as "a\r\n".
    EXPECT_EQ(exe.out, WithCrLf(native.out)) << arguments[0];
    EXPECT_EQ(exe.err, WithCrLf(native.err)) << arguments[0];
  }
}

// The arguments come from the wide command line: an argument no legacy code page holds arrives
// whole, and is shown escaped, byte for byte as the native demo shows it.
TEST_F(WineProgram, AnArgumentInAnyScriptReachesTheComplaintWhole) {
  // The characters take two, three and four bytes in UTF-8, and the last needs a surrogate pair in
  // the UTF-16 of a Windows command line.
  const std::string argument = "\xD0\x9F\xE6\x97\xA5\xF0\x9F\x8E\x9E";  // Cyrillic, CJK, an emoji.
  const BinaryRun native = RunNative({}, {argument});
  const BinaryRun exe = testing_support::RunWineDemo(directory_, {}, {argument});
  EXPECT_EQ(exe.exitCode, 2);
  // Pins the native text first, with literal backslashes and upper-case hex; otherwise the next
  // comparison could pass with both programs wrong in the same way.
  EXPECT_NE(native.err.find("\\xD0\\x9F\\xE6\\x97\\xA5\\xF0\\x9F\\x8E\\x9E"), std::string::npos) << native.err;
  EXPECT_EQ(exe.err, WithCrLf(native.err));
}

struct ExitCase {
  // Also the source of the test's name, so it must stay unique once everything but letters and
  // digits has become '_'.
  const char* what;
  Environment settings;
  // Defaulted, so that a case names it only to take the driver file away.
  bool withDriverFile = true;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ExitCase; without it a failure would show the parameter as raw bytes.
void PrintTo(const ExitCase& c, std::ostream* os) { *os << c.what; }

class WineExitCodes : public testing_support::WineDemoTest, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(WineExitCodes, AreTheNativeOnesWithTheSameLines) {
  const ExitCase& c = GetParam();
  // Both copies go, so that the two programs face the same condition; the native one was put there
  // by SetUp.
  if (!c.withDriverFile) {
    std::filesystem::remove(directory_ / "SVGA256.BGI");
    std::filesystem::remove(native_ / "SVGA256.BGI");
  }
  const BinaryRun native = RunNative(c.settings);
  const BinaryRun exe = testing_support::RunWineDemo(directory_, c.settings);
  EXPECT_EQ(exe.exitCode, native.exitCode);
  EXPECT_EQ(exe.out, WithCrLf(native.out));
  EXPECT_EQ(exe.err, WithCrLf(native.err));
}

INSTANTIATE_TEST_SUITE_P(
    Runs, WineExitCodes,
    ::testing::Values(
        ExitCase{"q at the main menu", {{"DROMB_VIDEO", "headless"}, {"DROMB_SCRIPT", "wait q"}}},
        ExitCase{"no driver file", {{"DROMB_VIDEO", "headless"}, {"DROMB_SCRIPT", "q"}}, false},
        ExitCase{"the break request", {{"DROMB_VIDEO", "headless"}, {"DROMB_SCRIPT", "a <Ctrl-Break>"}}},
        ExitCase{"a script used up", {{"DROMB_VIDEO", "headless"}, {"DROMB_SCRIPT", "b wait"}}},
        ExitCase{"a bad setting", {{"DROMB_SPEED", "warp"}}},
        ExitCase{"an unknown setting", {{"DROMB_SEEED", "1"}}},
        ExitCase{"a bad script", {{"DROMB_VIDEO", "headless"}, {"DROMB_SCRIPT", "<Nope>"}}},
        ExitCase{"a missing script file", {{"DROMB_VIDEO", "headless"}, {"DROMB_SCRIPT", "@missing.txt"}}},
        ExitCase{"a snapshot into a missing directory",
                 {{"DROMB_VIDEO", "headless"}, {"DROMB_SCRIPT", "wait shot:missing/menu.png q"}}},
        ExitCase{"a trace into a directory", {{"DROMB_VIDEO", "headless"}, {"DROMB_SCRIPT", "q"}, {"DROMB_TRACE", "."}}},
        ExitCase{"the driver file as a snapshot",
                 {{"DROMB_VIDEO", "headless"}, {"DROMB_SCRIPT", "wait shot:SVGA256.BGI q"}}}),
    [](const ::testing::TestParamInfo<ExitCase>& run) {
      // GoogleTest accepts only letters, digits and '_' here, so "q at the main menu" becomes
      // "q_at_the_main_menu". The cast matters because std::isalnum is undefined for a negative
      // char.
      std::string name;
      for (const char c : std::string(run.param.what)) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      return name;
    });

// Without a terminal front end the exe says so in one line and fails as graphics does.
TEST_F(WineProgram, TheTerminalFrontEndIsLeftOutWithOneLine) {
  // A script is given as well, which shows that an explicit choice of the terminal does not fall
  // back to headless. The expected texts carry "\r\n" themselves, as there is no native run to
  // convert.
  const BinaryRun exe = testing_support::RunWineDemo(directory_, {{"DROMB_VIDEO", "terminal"}, {"DROMB_SCRIPT", "q"}});
  EXPECT_EQ(exe.exitCode, 1);
  EXPECT_EQ(exe.out, "BGI Error: Graphics not initialized (use InitGraph)\r\n");
  EXPECT_EQ(exe.err,
            "dromb-demo: the terminal front end is not part of the Windows build; DROMB_VIDEO=window or headless\r\n");
}

// Without a desktop to open its window on, `auto` runs a script headless and otherwise fails with
// the window's reason: the terminal, tried after the window, would have given its own.
TEST_F(WineProgram, AutoNeverTriesTheTerminalFrontEnd) {
  // DROMB_VIDEO stays unset in both runs. Here the exit code and the picture together show that
  // the script really ran.
  const BinaryRun scripted = testing_support::RunWineDemo(directory_, {{"DROMB_SCRIPT", "wait shot:menu.png q"}});
  EXPECT_EQ(scripted.exitCode, 0) << scripted.err;
  EXPECT_TRUE(std::filesystem::exists(directory_ / "menu.png"));
  const BinaryRun bare = testing_support::RunWineDemo(directory_, {});
  EXPECT_EQ(bare.exitCode, 1);
  EXPECT_TRUE(bare.err.starts_with("dromb-demo: cannot open a window: ")) << bare.err;
  EXPECT_EQ(bare.err.find("terminal"), std::string::npos) << bare.err;
}

// The README's gallery, made as scripts/snapshots.sh makes it, by both programs.
TEST_F(WineProgram, TheGallerysSnapshotsAreByteIdenticalToTheNativeOnes) {
  // Three scripts, not eight: adjacent literals join into one string, so the space that ends a
  // piece keeps two script words apart.
  const std::vector<std::string> scripts = {
      "wait shot:main-menu.png a wait shot:tiny-intro.png x b wait shot:color-chart.png x c +1200 "
      "shot:text-glow.png x e +3000 shot:sprite-movement.png wait f wait shot:text-movement.png x d wait "
      "shot:fades-menu.png q wait q",
      "d wait a +3000 shot:color-fade.png b +3000 shot:gray-fade.png c +900 shot:wipe-fade.png wait d +3000 "
      "shot:weird-wipe.png e wait shot:circle-fade.png x f wait shot:bw-circle-fade.png x g +3000 "
      "shot:pixel-fade.png q wait q",
      "q +100 shot:the-end.png"};
  for (const std::string& script : scripts) {
    const Environment settings = {{"DROMB_VIDEO", "headless"}, {"DROMB_SEED", "1"}, {"DROMB_SCRIPT", script}};
    // Each script runs in the same two directories, so the pictures pile up and are compared once,
    // after the last run.
    ASSERT_EQ(RunNative(settings).exitCode, 0);
    const BinaryRun exe = testing_support::RunWineDemo(directory_, settings);
    ASSERT_EQ(exe.exitCode, 0) << exe.err;
  }
  int pictures = 0;
  for (const auto& entry : std::filesystem::directory_iterator(native_)) {
    // Passes over the driver file that SetUp copied here.
    if (entry.path().extension() != ".png") continue;
    const std::filesystem::path made = directory_ / entry.path().filename();
    ASSERT_TRUE(std::filesystem::exists(made)) << made;
    // Compared inside EXPECT_TRUE because EXPECT_EQ would print both pictures' raw bytes on a
    // mismatch.
    EXPECT_TRUE(Bytes(made) == Bytes(entry.path())) << entry.path().filename() << " differs";
    ++pictures;
  }
  // Seven pictures from the first script, seven from the second and one from the third. The count
  // also catches a loop that found nothing to compare; a new shot in a script must raise it.
  EXPECT_EQ(pictures, 15);
}

TEST_F(WineProgram, TheTraceAndTheRecordingAreByteIdenticalToTheNativeOnes) {
  const Environment settings = {{"DROMB_VIDEO", "headless"},
                                {"DROMB_SEED", "3"},
                                {"DROMB_SCRIPT", "a wait x d wait g +2000 d +1500 q wait q"},
                                {"DROMB_TRACE", "run.trace"},
                                {"DROMB_RECORD", "run.gif"}};
  ASSERT_EQ(RunNative(settings).exitCode, 0);
  const BinaryRun exe = testing_support::RunWineDemo(directory_, settings);
  ASSERT_EQ(exe.exitCode, 0) << exe.err;
  const std::string trace = Bytes(directory_ / "run.trace");
  // Keeps the comparison below from passing on two empty or absent traces.
  EXPECT_GT(trace.size(), 1000u);
  EXPECT_TRUE(trace == Bytes(native_ / "run.trace")) << "the traces differ";
  EXPECT_TRUE(Bytes(directory_ / "run.gif") == Bytes(native_ / "run.gif")) << "the recordings differ";
}

// Every file the user names may lie where any character is in the path: the working directory,
// the script file, the snapshot, the trace and the recording, and an earlier file is replaced.
TEST_F(WineProgram, FilesWithAnyCharacterInTheirPathAreReadAndWritten) {
  // A letter after a hex escape must not be a hex digit, or the escape would swallow it; the 'n'
  // here is not one.
  const std::string folder = "\xC3\x9Cn\xC3\xAF \xD0\xBA\xD0\xB0\xD1\x82 \xE7\x9B\xAE\xE5\xBD\x95 \xF0\x9F\x8E\x9E";
  // Going through char8_t marks the bytes as UTF-8, whatever the narrow encoding is.
  const std::filesystem::path work = directory_ / std::filesystem::path(std::u8string(folder.begin(), folder.end()));
  std::filesystem::create_directory(work);
  const std::string shot = "\xD1\x81\xD0\xBD\xD0\xB8\xD0\xBC\xD0\xBE\xD0\xBA.png";
  // The "\r\n" makes the exe cope with a Windows line ending after the last key. The temporary
  // stream closes at the end of the statement, so the file is complete before the run.
  std::ofstream(work / "keys \xE6\x97\xA5.txt", std::ios::binary) << "wait shot:" << shot << " q\r\n";
  // An earlier file under the snapshot's name: the comparison with menu.png fails if it is kept or
  // appended to.
  std::ofstream(work / std::filesystem::path(std::u8string(shot.begin(), shot.end())), std::ios::binary) << "old";
  const Environment unicode = {{"DROMB_VIDEO", "headless"},
                               {"DROMB_WORK_DIR", work.string()},
                               {"DROMB_SCRIPT", "@keys \xE6\x97\xA5.txt"},
                               {"DROMB_TRACE", "\xE7\x97\x95\xE8\xB7\xA1.trace"},
                               {"DROMB_RECORD", "\xC3\xA9t\xC3\xA9.gif"}};
  const BinaryRun exe = testing_support::RunWineDemo(directory_, unicode);
  ASSERT_EQ(exe.exitCode, 0) << exe.err;
  EXPECT_EQ(exe.err, "");
  // The same keys under plain names, run natively as the reference. The traces can match only as
  // long as no file name is written into them.
  const Environment plain = {{"DROMB_VIDEO", "headless"},
                             {"DROMB_SCRIPT", "wait shot:menu.png q"},
                             {"DROMB_TRACE", "run.trace"},
                             {"DROMB_RECORD", "run.gif"}};
  ASSERT_EQ(RunNative(plain).exitCode, 0);
  EXPECT_TRUE(Bytes(work / std::filesystem::path(std::u8string(shot.begin(), shot.end()))) == Bytes(native_ / "menu.png"));
  EXPECT_TRUE(Bytes(work / "\xE7\x97\x95\xE8\xB7\xA1.trace") == Bytes(native_ / "run.trace"));
  EXPECT_TRUE(Bytes(work / "\xC3\xA9t\xC3\xA9.gif") == Bytes(native_ / "run.gif"));
  // The replaced snapshot counts once, as it keeps its name.
  int entries = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(work)) ++entries;
  EXPECT_EQ(entries, 4);  // The script, the snapshot, the trace, the recording: no temporary file left.
}

}  // namespace
