// The graphics API: opening and failing to open, the guard, colours, pixels, text settings.
#include "platform/graph.h"

#include <gtest/gtest.h>

#include <fstream>

#include "support/test_platform.h"

namespace {

using testing_support::TestPlatform;
using testing_support::TestPlatformOptions;

// Runs the free graphics functions against a TestPlatform and then looks at what they left behind:
// drawing state, pixels, status, text screen and trace. The functions take no platform argument,
// so each test sets up its TestPlatform before the first call. Tests that need graphics open use
// the OpenGraph fixture; the others start closed. Calls expected to end the program go through
// test.Run, which returns the exit code. GraphResult clears the status it returns, so the order of
// reads matters.
constexpr const char* GuardLine = "BGI Error: Graphics not initialized (use InitGraph)\n";

struct GuardedCall {
  const char* name;
  // A plain function pointer, so the lambdas in the table cannot capture anything. TinyImage is
  // usable in one of them because it has static storage.
  void (*call)();
  friend void PrintTo(const GuardedCall& c, std::ostream* os) { *os << c.name; }
};

class Guard : public ::testing::TestWithParam<GuardedCall> {};

TEST_P(Guard, DrawingBeforeInitGraphWritesTheLineAndEndsWithCode1) {
  TestPlatform test;
  EXPECT_EQ(test.Run(GetParam().call), 1);
  EXPECT_EQ(test.TextScreen(), GuardLine);
  // The guard's message belongs on the program's text screen, and the error output must stay
  // empty.
  EXPECT_EQ(test.Errors(), "");
}

const std::uint8_t TinyImage[] = {0, 0, 0, 0, 5};

// The last argument names each test after its call. GoogleTest accepts only letters, digits and
// underscores there, so a new row's name must keep to those.
INSTANTIATE_TEST_SUITE_P(
    EveryDrawingCall, Guard,
    ::testing::Values(GuardedCall{"ClearViewPort", [] { ClearViewPort(); }}, GuardedCall{"SetColor", [] { SetColor(15); }},
                      GuardedCall{"SetBkColor", [] { SetBkColor(0); }},
                      GuardedCall{"SetTextJustify", [] { SetTextJustify(1, 1); }},
                      GuardedCall{"SetTextStyle", [] { SetTextStyle(0, 0, 2); }},
                      GuardedCall{"OutTextXY", [] { OutTextXY(1, 1, "x"); }},
                      GuardedCall{"Line", [] { Line(0, 0, 5, 5); }},
                      GuardedCall{"Rectangle", [] { Rectangle(0, 0, 5, 5); }},
                      GuardedCall{"Circle", [] { Circle(5, 5, 5); }},
                      GuardedCall{"PutPixel", [] { PutPixel(1, 1, 1); }},
                      GuardedCall{"GetPixel", [] { GetPixel(1, 1); }},
                      GuardedCall{"PutImage", [] { PutImage(0, 0, TinyImage, CopyPut); }}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(InitGraph, OpensMode3WithThePlatformDefaults) {
  TestPlatform test;
  // InstallUserDriver returns an int, while InitGraph needs a 16-bit variable of the caller's,
  // into which it writes the status when opening fails.
  std::int16_t driver = static_cast<std::int16_t>(InstallUserDriver("SVGA256", nullptr));
  std::int16_t mode = 3;
  EXPECT_GT(driver, 0);
  InitGraph(driver, mode, "");
  EXPECT_TRUE(test.Get().GraphicsOpen());
  EXPECT_EQ(GraphResult(), 0);
  const platform::DrawingState& state = test.State();
  EXPECT_EQ(state.bkColor, 0);
  EXPECT_EQ(state.horizontal, platform::HorizontalJustify::Left);
  EXPECT_EQ(state.vertical, platform::VerticalJustify::Top);
  EXPECT_EQ(state.charSize, 1);
  EXPECT_EQ(state.font, 0);
  EXPECT_EQ(state.direction, 0);
}

struct OpenFailure {
  const char* what;
  std::string driverText;  // Empty: no driver file at all.
  std::int16_t mode;
  // Expected twice, in the caller's driver variable and from GraphResult: -3 for a missing file,
  // -4 for an unusable one, -10 for a mode that cannot be opened.
  int status;
  friend void PrintTo(const OpenFailure& c, std::ostream* os) { *os << c.what; }
};

class InitGraphFailures : public ::testing::TestWithParam<OpenFailure> {};

TEST_P(InitGraphFailures, LeaveGraphicsClosedWithTheStatusInTheDriverNumber) {
  const OpenFailure& c = GetParam();
  // The directory starts without a driver file, so the row alone decides what InitGraph finds
  // there.
  TestPlatform test(TestPlatformOptions{.withDriverFile = false});
  if (!c.driverText.empty()) std::ofstream(test.Directory() / "SVGA256.BGI") << c.driverText;
  std::int16_t driver = static_cast<std::int16_t>(InstallUserDriver("SVGA256", nullptr));
  std::int16_t mode = c.mode;
  InitGraph(driver, mode, "");
  EXPECT_FALSE(test.Get().GraphicsOpen()) << c.what;
  EXPECT_EQ(driver, c.status) << c.what;
  // The first read returns the status and clears it, which is why the same call on the next line
  // expects 0.
  EXPECT_EQ(GraphResult(), c.status) << c.what;
  EXPECT_EQ(GraphResult(), 0) << "reading the status resets it";
  // A failed open leaves the guard in force: the next drawing call still ends the program with
  // code 1.
  EXPECT_EQ(test.Run([] { SetColor(15); }), 1);
  EXPECT_EQ(test.TextScreen(), GuardLine);
}

// The last three texts are well formed, so they get past the parser and fail on the mode instead:
// the file lists only mode 2, it lists mode 3 at 1024 by 768 instead of 800 by 600, or the caller
// asks for mode 4. In the garbage row the escape \x02 ends before the g, which is no hexadecimal
// digit.
INSTANTIATE_TEST_SUITE_P(
    Causes, InitGraphFailures,
    ::testing::Values(OpenFailure{"no driver file", "", 3, -3},
                      OpenFailure{"garbage", "\x01\x02garbage", 3, -4},
                      OpenFailure{"mode not offered", "dromb-driver 1\nname SVGA256\nmode 2 640 480 256\n", 3, -10},
                      OpenFailure{"mode of another size", "dromb-driver 1\nname SVGA256\nmode 3 1024 768 256\n", 3, -10},
                      OpenFailure{"mode asked is not 3", "dromb-driver 1\nname SVGA256\nmode 3 800 600 256\n", 4, -10}));

TEST(InitGraph, LooksInTheCurrentDirectoryOnlyAndForInstalledDriversOnly) {
  TestPlatform test(TestPlatformOptions{.withDriverFile = false});
  // A good driver one level down must not be found, so the result is the same -3 as with no file
  // at all.
  std::filesystem::create_directory(test.Directory() / "drivers");
  std::filesystem::copy_file(DROMB_DRIVER_FILE, test.Directory() / "drivers" / "SVGA256.BGI");
  std::int16_t driver = static_cast<std::int16_t>(InstallUserDriver("SVGA256", nullptr));
  std::int16_t mode = 3;
  InitGraph(driver, mode, "");
  EXPECT_EQ(driver, -3);
  // A number that did not come from InstallUserDriver here. It gives -4, the status of an invalid
  // driver, and not -3, since there is no file name to look for.
  std::int16_t unknown = 7;
  // Set again so that the second call does not depend on what the first one left in the variable.
  mode = 3;
  InitGraph(unknown, mode, "");
  EXPECT_EQ(unknown, -4);
}

TEST(InstallUserDriver, NumbersDriversAndRefusesNamesThatAreNotPlainWords) {
  TestPlatform test;
  const int first = InstallUserDriver("SVGA256", nullptr);
  // Installing the same name again gives back its first number and does not use up a new one.
  EXPECT_EQ(InstallUserDriver("SVGA256", nullptr), first);
  EXPECT_NE(InstallUserDriver("OTHER", nullptr), first);
  // The name becomes a file name, so an empty one, dots, slashes and spaces are refused, as is one
  // of nine characters. A refusal is a negative number.
  for (const char* bad : {"", "../etc", "a/b", "NINECHARS", "SVGA 256"}) {
    EXPECT_LT(InstallUserDriver(bad, nullptr), 0) << bad;
  }
}

// GoogleTest builds a new fixture for each test, so colours, text settings and pixels set in one
// test do not reach the next.
class OpenGraph : public ::testing::Test {
 protected:
  void SetUp() override { test.OpenGraphics(); }
  TestPlatform test;
};

TEST_F(OpenGraph, SetColorKeepsTheLowEightBits) {
  // The value is cut to its low byte, not clamped: 257 is 256 + 1 and keeps 1, 511 keeps 255, and
  // -1 has all its bits set and so also keeps 255.
  for (auto [given, kept] : {std::pair{256, 0}, {257, 1}, {15, 15}, {511, 255}, {-1, 255}}) {
    SetColor(given);
    EXPECT_EQ(test.State().color, kept) << given;
  }
  SetColor(256);
  Line(0, 0, 5, 0);
  EXPECT_EQ(test.Screen().At(3, 0), 0);
}

TEST_F(OpenGraph, SetBkColorIgnoresValuesAbove15AndClearViewPortUsesIt) {
  // A valid colour goes first, so that the refused 16 and -1 have something other than the default
  // 0 to leave in place.
  SetBkColor(3);
  SetBkColor(16);
  SetBkColor(-1);
  EXPECT_EQ(test.State().bkColor, 3);
  ClearViewPort();
  // The two opposite corners of the 800 by 600 screen stand for the whole cleared area.
  EXPECT_EQ(test.Screen().At(0, 0), 3);
  EXPECT_EQ(test.Screen().At(799, 599), 3);
}

TEST_F(OpenGraph, PutPixelLeavesTheColourAloneAndIgnoresPixelsOffTheScreen) {
  SetColor(9);
  // 300 is 256 + 44, so the pixel reads back as 44; the pixel's colour is cut to a byte just like
  // the drawing colour.
  PutPixel(10, 10, 300);
  // These lie one step past the left, right and bottom edges. Reading off the screen is allowed
  // too and gives 0.
  PutPixel(-1, 5, 7);
  PutPixel(800, 5, 7);
  PutPixel(5, 600, 7);
  EXPECT_EQ(test.State().color, 9);
  EXPECT_EQ(GetPixel(10, 10), 300 & 0xFF);
  EXPECT_EQ(GetPixel(-1, 5), 0);
  EXPECT_EQ(GetPixel(800, 599), 0);
}

TEST_F(OpenGraph, LinesAndCirclesPastTheEdgeDrawWithoutFault) {
  SetColor(5);
  // The end point is one past the last column and row. At x = 799 the line has reached y = 300 +
  // 399 * 3 / 4 = 599.25, so the corner pixel (799, 599) is still drawn, as checked below.
  Line(400, 300, 800, 600);
  Line(400, 300, 800, 0);
  // 500 is the distance from the centre to (800, 600), as 400 and 300 are the sides of a right
  // triangle, so most of the circle's top and bottom lies off the screen. Radius 0 and a negative
  // radius must be accepted as well.
  Circle(400, 300, 500);
  Circle(400, 300, 0);
  Circle(400, 300, -43);
  Rectangle(-10, -10, 810, 610);
  EXPECT_EQ(GetPixel(799, 599), 5);
  EXPECT_EQ(GetPixel(400, 300), 5);
}

TEST_F(OpenGraph, TextSettingsOutOfRangeKeepTheStateAndReportAnError) {
  SetTextJustify(1, 1);
  // 3 is no horizontal setting, so the Center set by the line before stays and the status becomes
  // -11.
  SetTextJustify(3, 0);
  EXPECT_EQ(test.State().horizontal, platform::HorizontalJustify::Center);
  EXPECT_EQ(GraphResult(), -11);
  // A size above 10 is brought down to 10, unlike a bad justification, which is refused.
  SetTextStyle(0, 0, 25);
  EXPECT_EQ(test.State().charSize, 10);
  // An unavailable font gives -8 and font 0 stays, but the size in the same call still takes
  // effect, so 10 becomes 2.
  SetTextStyle(3, 0, 2);
  EXPECT_EQ(GraphResult(), -8);
  EXPECT_EQ(test.State().font, 0);
  EXPECT_EQ(test.State().charSize, 2);
  // Size 0 is kept as given and not raised to 1.
  SetTextStyle(0, 0, 0);
  EXPECT_EQ(test.State().charSize, 0);
}

TEST_F(OpenGraph, PutImageWithAnUnknownModeDrawsNothing) {
  const std::uint8_t record[] = {0, 0, 0, 0, 5};
  PutImage(1, 1, record, 9);
  EXPECT_EQ(GetPixel(1, 1), 0);
  EXPECT_EQ(GraphResult(), -11);
  // The same record with a known mode draws its one pixel in colour 5, so the earlier refusal was
  // due to mode 9 and not to the image.
  PutImage(1, 1, record, CopyPut);
  EXPECT_EQ(GetPixel(1, 1), 5);
}

TEST_F(OpenGraph, TraceShowsEveryCallWithItsArgumentsAndResults) {
  // Four header bytes and four pixels. The header holds 1 and 1 while the trace says 2x2: each
  // dimension is stored less one.
  const std::uint8_t record[4 + 4] = {1, 0, 1, 0, 1, 2, 3, 4};
  SetColor(38);
  Rectangle(97, 97, 703, 503);
  OutTextXY(10, 20, "\xDB");
  SetTextStyle(0, 0, 2);
  Circle(400, 300, -43);
  PutImage(768, 350, record, 0);
  GetPixel(5, 7);
  CloseGraph();
  // The list holds just the calls made in this test; the fixture's opening of graphics leaves no
  // line. A character outside ASCII is written as an escape, an image appears as its size and not
  // its bytes, and GetPixel adds its result after the arrow.
  EXPECT_EQ(test.TraceLines(),
            (std::vector<std::string>{"SetColor 38", "Rectangle 97 97 703 503", "OutTextXY 10 20 \"\\xDB\"",
                                      "SetTextStyle 0 0 2", "Circle 400 300 -43", "PutImage 768 350 2x2 0",
                                      "GetPixel 5 7 -> 0", "CloseGraph"}));
}

TEST_F(OpenGraph, CloseGraphClosesGraphicsModeSoDrawingHitsTheGuard) {
  CloseGraph();
  EXPECT_EQ(test.Run([] { ClearViewPort(); }), 1);
  EXPECT_EQ(test.TextScreen(), GuardLine);
}

}  // namespace
