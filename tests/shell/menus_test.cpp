// The menus: exact drawing, keys in either case, two-code keys, moving between the menus.
#include <gtest/gtest.h>

#include "platform/graph.h"
#include "shell/fades_menu.h"
#include "shell/globals.h"
#include "shell/main_menu.h"
#include "support/test_platform.h"

namespace {

using testing_support::LinesStartingWith;
using testing_support::Slice;
using testing_support::TestPlatform;

// Plays scripted keys into the menus and compares the resulting trace of graphics calls with fixed
// listings or searches it for telling lines. The two listings are the complete drawings, in order,
// since a color set by one call applies to the texts after it. Longer runs are reduced by Screens
// to the sequence of screens visited, and the last tests look for a call that shows the chosen
// entry ran. Keys arrive as character codes, and an extended key arrives as 0 followed by its scan
// code.
const std::vector<std::string> MainMenuDrawing = {
    "ClearViewPort",
    "SetTextJustify 1 1",
    "SetColor 38",
    "Rectangle 97 97 703 503",
    "SetColor 36",
    "Rectangle 100 100 700 500",
    "SetColor 42",
    "OutTextXY 400 140 \"Choose:\"",
    "SetColor 41",
    "OutTextXY 400 180 \"[A] : Tiny Intro\"",
    "SetColor 40",
    "OutTextXY 400 200 \"[B] : Svga Colorchart\"",
    "SetColor 39",
    "OutTextXY 400 220 \"[C] : Text Glow\"",
    "SetColor 38",
    "OutTextXY 400 240 \"[D] : Fades\"",
    "SetColor 37",
    "OutTextXY 400 260 \"[E] : Sprite Movement\"",
    "SetColor 36",
    "OutTextXY 400 280 \"[F] : Text Movement\"",
    "SetColor 35",
    "OutTextXY 400 300 \"[Q] : Quit\"",
    "SetColor 34",
    "OutTextXY 620 490 \"Dromb Productions\"",
};

// Unlike the main menu's listing this one has no SetTextJustify, and its extra entry takes the
// colors one step further, to 33 for the signature.
const std::vector<std::string> FadesMenuDrawing = {
    "ClearViewPort",
    "SetColor 38",
    "Rectangle 97 97 703 503",
    "SetColor 36",
    "Rectangle 100 100 700 500",
    "SetColor 42",
    "OutTextXY 400 140 \"Choose:\"",
    "SetColor 41",
    "OutTextXY 400 180 \"[A] : Color Fade\"",
    "SetColor 40",
    "OutTextXY 400 200 \"[B] : Gray Fade\"",
    "SetColor 39",
    "OutTextXY 400 220 \"[C] : Wipe Fade\"",
    "SetColor 38",
    "OutTextXY 400 240 \"[D] : Weird Wipe\"",
    "SetColor 37",
    "OutTextXY 400 260 \"[E] : Circle Fade\"",
    "SetColor 36",
    "OutTextXY 400 280 \"[F] : B/W Circle Fade\"",
    "SetColor 35",
    "OutTextXY 400 300 \"[G] : Pixel Fade\"",
    "SetColor 34",
    "OutTextXY 400 320 \"[Q] : Quit to Main\"",
    "SetColor 33",
    "OutTextXY 620 490 \"Dromb Productions\"",
};

TEST(MainMenu, DrawsItsScreenThenReadsAKeyAndQuitsThroughTheClosingScreen) {
  TestPlatform test({.script = "q"});
  test.OpenGraphics();
  EXPECT_EQ(test.Run(MainMenu), std::nullopt);
  std::vector<std::string> expected = MainMenuDrawing;
  // These calls follow the drawing directly: q has code 113, and the closing screen sets a text
  // style but no color, so 34 from the signature remains current.
  for (const char* line : {"ReadKey -> 113", "ClearViewPort", "SetTextStyle 0 0 2", "OutTextXY 400 300 \"The End\"",
                           "Delay 250"}) {
    expected.push_back(line);
  }
  EXPECT_EQ(test.TraceLines(), expected);
  EXPECT_EQ(MenuKey, 'q');
  EXPECT_EQ(test.State().color, 34) << "The End is drawn in the signature's colour";
  EXPECT_EQ(test.State().charSize, 2);
}

TEST(FadesMenu, DrawsItsScreenWithoutSettingTheJustification) {
  TestPlatform test({.script = "Q"});
  test.OpenGraphics();
  // The sub-menu relies on the justification already in force, so the test sets it as the main
  // menu would; ClearTrace then drops this call from the comparison.
  SetTextJustify(1, 1);
  test.ClearTrace();
  test.Run(FadesMenu);
  std::vector<std::string> expected = FadesMenuDrawing;
  // Capital Q arrives as 81, and the trace ends there because leaving the sub-menu draws nothing
  // itself.
  expected.push_back("ReadKey -> 81");
  EXPECT_EQ(test.TraceLines(), expected);
  EXPECT_EQ(test.State().color, 33);
}

// Which screens a run of keys leads to: every menu drawing and every effect's first call.
std::vector<std::string> Screens(const std::vector<std::string>& lines) {
  std::vector<std::string> screens;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // The pair of calls marks the main menu, since the fades menu clears the screen without
    // setting the justification. Checking i first keeps lines[i - 1] in range.
    if (lines[i] == "SetTextJustify 1 1" && i > 0 && lines[i - 1] == "ClearViewPort") screens.push_back("main");
    // The quit entry at this height is drawn only by the fades menu; the main menu's own quit line
    // is at y = 300 with another text.
    if (lines[i] == "OutTextXY 400 320 \"[Q] : Quit to Main\"") screens.push_back("fades");
    if (lines[i] == "OutTextXY 400 300 \"The End\"") screens.push_back("end");
  }
  return screens;
}

struct KeyRun {
  const char* script;
  // Includes the drawing made before the first key, so a run of keys that choose nothing gives one
  // more "main" than it has keys.
  std::vector<std::string> screens;
  friend void PrintTo(const KeyRun& c, std::ostream* os) { *os << c.script; }
};

class MenuKeys : public ::testing::TestWithParam<KeyRun> {};

TEST_P(MenuKeys, LeadToTheirScreens) {
  TestPlatform test({.script = GetParam().script});
  test.OpenGraphics();
  test.Run(MainMenu);
  EXPECT_EQ(Screens(test.TraceLines()), GetParam().screens) << GetParam().script;
}

// In the F10 run the 0 redraws the main menu and scan code 68, the letter D, opens the fades. The
// first Page Down redraws them with its 0 and leaves with 81, the letter Q; the second does the
// same to the main menu and ends the program.
INSTANTIATE_TEST_SUITE_P(
    Dispatch, MenuKeys,
    ::testing::Values(
        KeyRun{"Q", {"main", "end"}},
        KeyRun{"g 1 <Space> <Enter> <Esc> q", {"main", "main", "main", "main", "main", "main", "end"}},
        KeyRun{"d q q", {"main", "fades", "main", "end"}},
        KeyRun{"D Q Q", {"main", "fades", "main", "end"}},
        // A two-code key is two choices: the 0 redraws, the scan code acts as its character.
        KeyRun{"<PgDn>", {"main", "main", "end"}},
        KeyRun{"<F10> <PgDn> <PgDn>", {"main", "main", "fades", "fades", "main", "main", "end"}},
        // In the fades menu z and the Q there choose nothing or leave; the main menu is drawn again.
        KeyRun{"d z q q", {"main", "fades", "fades", "main", "end"}}));

TEST(MainMenu, EachLetterRunsItsEntry) {
  struct Case {
    const char* script;
    // A line that the menu drawings and the closing screen do not contain, so finding it anywhere
    // in the trace proves that the entry ran.
    const char* firstCallOfEntry;
  };
  // Scripts with an x give it to the entry, and the q after it goes to the menu. F7 sends 0 and
  // then 65, the letter A, so it must reach the same entry as the first case.
  for (const Case& c : {Case{"a wait x q", "SetTextStyle 0 0 5"}, Case{"b wait x q", "OutTextXY 10 20 \"SVGA 256 color chart\""},
                        Case{"c q", "OutTextXY 400 300 \"This is only a test, please do not be alarmed.\""},
                        Case{"e q", "PutImage 800 350 32x32 0"}, Case{"f wait x q", "SetBkColor 0"},
                        Case{"<F7> wait x q", "SetTextStyle 0 0 5"}}) {
    TestPlatform test({.script = c.script});
    test.OpenGraphics();
    EXPECT_EQ(test.Run(MainMenu), std::nullopt) << c.script;
    const std::vector<std::string> lines = test.TraceLines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), c.firstCallOfEntry), lines.end()) << c.script;
    // Ending on the closing screen shows that the entry returned to the menu and that q was still
    // there to be read.
    EXPECT_EQ(Screens(lines).back(), "end") << c.script;
  }
}

TEST(FadesMenu, EachLetterRunsItsPatternAndHomeChoosesThePixelFade) {
  struct Case {
    const char* script;
    const char* call;
  };
  // With "g q" the q stops the pattern but is not consumed by it, so the same key then leaves the
  // menu. Home sends 0 and then 71, the letter G, and so behaves alike after one redraw.
  for (const Case& c : {Case{"a q", "SetColor 60"}, Case{"B q", "SetColor 31"}, Case{"c q", "Line 400 300 800 0"},
                        Case{"d q", "Line 400 300 100 1"}, Case{"e wait x q", "Circle 400 300 500"},
                        Case{"f wait x q", "Circle 400 300 -11"}, Case{"g q", "KeyPressed -> 1"},
                        Case{"<Home> q", "KeyPressed -> 1"}}) {
    TestPlatform test({.script = c.script});
    test.OpenGraphics();
    test.Run(FadesMenu);
    const std::vector<std::string> lines = test.TraceLines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), c.call), lines.end()) << c.script;
    // The sub-menu is run directly, without the main menu around it, so its last key must also be
    // the last call traced.
    EXPECT_EQ(lines.back(), "ReadKey -> 113") << c.script;
  }
}

}  // namespace
