// Text movement: one slide's draws and erases, the left-edge rule, the 33 slides, the final key.
#include "effects/text/text_movement.h"

#include <gtest/gtest.h>

#include <functional>
#include <numeric>

#include "platform/graph.h"
#include "support/effect_setup.h"
#include "support/trace_reading.h"

namespace {

using testing_support::EnterFromMenu;
using testing_support::LitPixels;
using testing_support::Minus;
using testing_support::Numbers;
using testing_support::PixelSet;
using testing_support::TestPlatform;
using testing_support::TextAt;
using testing_support::TextPixels;
using testing_support::Union;
using testing_support::WaitingCodes;

// SlideText is checked first by itself, through its exact calls and then through the pixels it
// leaves, and after that as the building block of TextMovement. For the whole effect, one function
// works out the slides the two lines need and another rebuilds the slides from the trace, so the
// two lists can be compared one by one. The screen is then checked separately, because a slide
// with correct calls could still damage letters already standing.
struct SlideCalls {
  const char* name;
  int startX, y, endX, color;
  const char* text;
  std::vector<std::string> calls;
  friend void PrintTo(const SlideCalls& c, std::ostream* os) { *os << c.name; }
};

class SlideTextCalls : public ::testing::TestWithParam<SlideCalls> {};

// Each step draws at the new position first, then erases the one just left; nothing is erased at
// the first position nor at the last.
TEST_P(SlideTextCalls, DrawThenEraseBehind) {
  const SlideCalls& c = GetParam();
  TestPlatform test;
  EnterFromMenu(test);
  // The fourth argument is the pause in milliseconds after each draw; it appears in the expected
  // calls as Delay 0.
  SlideText(static_cast<std::int16_t>(c.startX), static_cast<std::int16_t>(c.y), static_cast<std::int16_t>(c.endX), 0,
            static_cast<std::int16_t>(c.color), c.text);
  EXPECT_EQ(test.TraceLines(), c.calls);
}

// With n positions, two or more, there are n draws and n - 2 erases. Going from 5 to 8 draws at 5,
// 6, 7 and 8 but erases only 5 and 6, as the final step draws without erasing 7. Neighbouring
// positions therefore give two draws and no erase, and equal start and end set the colours but
// draw nothing.
INSTANTIATE_TEST_SUITE_P(
    TextMovement, SlideTextCalls,
    ::testing::Values(
        SlideCalls{"Right",
                   5, 470, 8, 62, "s",
                   {"SetBkColor 0", "SetColor 62",
                    TextAt(5, 470, "s"), "Delay 0",
                    TextAt(6, 470, "s"), "SetColor 0", TextAt(5, 470, "s"), "SetColor 62", "Delay 0",
                    TextAt(7, 470, "s"), "SetColor 0", TextAt(6, 470, "s"), "SetColor 62", "Delay 0",
                    TextAt(8, 470, "s"), "Delay 0"}},
        SlideCalls{"Left",
                   800, 170, 797, 33, "I",
                   {"SetBkColor 0", "SetColor 33",
                    TextAt(800, 170, "I"), "Delay 0",
                    TextAt(799, 170, "I"), "SetColor 0", TextAt(800, 170, "I"), "SetColor 33", "Delay 0",
                    TextAt(798, 170, "I"), "SetColor 0", TextAt(799, 170, "I"), "SetColor 33", "Delay 0",
                    TextAt(797, 170, "I"), "Delay 0"}},
        SlideCalls{"SamePlace", 4, 470, 4, 7, "s", {"SetBkColor 0", "SetColor 7"}},
        SlideCalls{"OneApart",
                   4, 470, 5, 7, "s",
                   {"SetBkColor 0", "SetColor 7", TextAt(4, 470, "s"), "Delay 0", TextAt(5, 470, "s"), "Delay 0"}},
        SlideCalls{"SeveralLetters",
                   300, 200, 298, 9, "ab",
                   {"SetBkColor 0", "SetColor 9",
                    TextAt(300, 200, "ab"), "Delay 0",
                    TextAt(299, 200, "ab"), "SetColor 0", TextAt(300, 200, "ab"), "SetColor 9", "Delay 0",
                    TextAt(298, 200, "ab"), "Delay 0"}}));

// The letter s centred at (x, 470), as the platform lights it.
PixelSet S(int x) { return TextPixels(x, 470, "s"); }

// The expected pixels are held as a function, so they are worked out while the test runs and not
// when the list of cases is built.
struct SlideScreen {
  int startX, endX;
  std::function<PixelSet()> shown;
  friend void PrintTo(const SlideScreen& s, std::ostream* os) { *os << s.startX << " to " << s.endX; }
};

class SlideTextScreen : public ::testing::TestWithParam<SlideScreen> {};

// A one-letter text at x = 0, 1 or 2 has its left edge below 0 and is not drawn, nor erased.
TEST_P(SlideTextScreen, ShowsTheLeadingOutlineAndTheWholeLetterAtTheEnd) {
  TestPlatform test;
  EnterFromMenu(test);
  SlideText(static_cast<std::int16_t>(GetParam().startX), 470, static_cast<std::int16_t>(GetParam().endX), 0, 62, "s");
  const PixelSet expected = GetParam().shown();
  EXPECT_EQ(LitPixels(test.Screen()), expected);
  // The set comparison covers positions only, so the colour needs its own check.
  for (const auto& [x, y] : expected) ASSERT_EQ(test.Screen().At(x, y), 62);
}

// Since an erase follows the next draw, it also cuts into the letter just drawn. From 10 to 13,
// erasing at 11 takes its pixels out of the letter at 12, and the last draw at 13 is added to what
// is left. Going left from 13 to 10 gives the mirrored case: 11 without 12, plus 10.
INSTANTIATE_TEST_SUITE_P(
    TextMovement, SlideTextScreen,
    ::testing::Values(SlideScreen{0, 2, [] { return PixelSet{}; }},      // Never on the screen.
                      SlideScreen{0, 3, [] { return S(3); }},            // First shows at x = 3.
                      SlideScreen{1, 3, [] { return S(3); }},
                      SlideScreen{2, 4, [] { return Union(S(3), S(4)); }},  // The draw at 3 is never erased.
                      SlideScreen{10, 13, [] { return Union(Minus(S(12), S(11)), S(13)); }},
                      SlideScreen{13, 10, [] { return Union(Minus(S(11), S(12)), S(10)); }}));

// The defaulted comparison covers all five members, so a test can compare whole slides and the
// stream operator prints both sides in full when they differ.
struct Slide {
  std::string letter;
  int y, startX, endX, color;
  friend bool operator==(const Slide&, const Slide&) = default;
  friend std::ostream& operator<<(std::ostream& os, const Slide& s) {
    return os << s.letter << " y " << s.y << " from " << s.startX << " to " << s.endX << " colour " << s.color;
  }
};

// The upper line is built from its left end with letters entering at x = 800, colours 33 up by 1;
// the lower line from its right end with letters entering at x = 0, colours 62 down by 2; the two
// take turns, upper first. Spaces get no slide; letters stand 8 pixels apart.
std::vector<Slide> SlidesOfTheTwoLines() {
  std::vector<Slide> upper;
  const std::string upperLine = "Is this neat or what ?";
  for (std::size_t i = 0; i < upperLine.size(); ++i) {
    if (upperLine[i] == ' ') continue;
    // The position counts spaces but the colour does not. The n of neat has index 8 and is the
    // seventh letter, so it ends at 172 + 64 = 236 in colour 33 + 6 = 39.
    upper.push_back({std::string(1, upperLine[i]), 170, 800, 172 + 8 * static_cast<int>(i),
                     33 + static_cast<int>(upper.size())});
  }
  std::vector<Slide> lower;
  const std::string lowerLine = "Dromb Productions";
  // The index is unsigned, so it is tested before it is lowered; a condition of i >= 0 would never
  // become false. Starting from the right end means a letter coming in from x = 0 stops before the
  // ones already placed and does not erase across them.
  for (std::size_t i = lowerLine.size(); i-- > 0;) {
    if (lowerLine[i] == ' ') continue;
    lower.push_back({std::string(1, lowerLine[i]), 470, 0, 300 + 8 * static_cast<int>(i),
                     62 - 2 * static_cast<int>(lower.size())});
  }
  std::vector<Slide> slides;
  for (std::size_t i = 0; i < upper.size(); ++i) {
    slides.push_back(upper[i]);
    // The upper line has 17 letters and the lower 16, so the closing question mark slides without
    // a partner. The loop follows the upper line and relies on it being at least as long.
    if (i < lower.size()) slides.push_back(lower[i]);
  }
  return slides;
}

// One SlideText call read back from the trace.
struct ObservedSlide {
  Slide slide;
  int draws = 0;
  int erases = 0;
  bool stepsOfOne = true;
};

// Rebuilds the slides in one pass over the trace. SetBkColor opens a slide, and the latest
// SetColor decides whether an OutTextXY counts as a draw or, after colour 0, as an erase.
std::vector<ObservedSlide> ReadSlides(const std::vector<std::string>& lines) {
  std::vector<ObservedSlide> slides;
  bool erasing = false;
  int lastDrawX = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (line == "SetBkColor 0") {
      slides.emplace_back();
      // The line after SetBkColor carries the slide's own colour. It is consumed here, so later
      // SetColor lines only switch between drawing and erasing.
      slides.back().slide.color = static_cast<int>(Numbers(lines[i + 1]).at(0));
      ++i;
      continue;
    }
    // Calls made before the first slide, such as ClearViewPort, belong to none and are skipped.
    if (slides.empty()) continue;
    ObservedSlide& current = slides.back();
    if (line.starts_with("SetColor")) {
      erasing = line == "SetColor 0";
    } else if (line.starts_with("OutTextXY")) {
      const std::vector<long long> xy = Numbers(line);
      if (erasing) {
        ++current.erases;
        continue;
      }
      const int x = static_cast<int>(xy[0]);
      if (current.draws == 0) {
        current.slide.startX = x;
        current.slide.y = static_cast<int>(xy[1]);
        current.slide.letter = line.substr(line.find('"') + 1, line.rfind('"') - line.find('"') - 1);
      } else if (std::abs(x - lastDrawX) != 1) {
        current.stepsOfOne = false;
      }
      // Overwritten at every draw, so after the last one it holds the end position.
      current.slide.endX = x;
      lastDrawX = x;
      ++current.draws;
    }
  }
  return slides;
}

TEST(TextMovement, SlidesTheLettersOfBothLinesInTurnThenReadsAKey) {
  TestPlatform test({.script = "x y"});
  EnterFromMenu(test);
  ASSERT_EQ(test.Run(TextMovement), std::nullopt);
  const std::vector<std::string> lines = test.TraceLines();
  EXPECT_EQ(lines.front(), "ClearViewPort");
  EXPECT_EQ(lines.back(), "ReadKey -> 120");
  EXPECT_EQ(WaitingCodes(test), "y");

  const std::vector<Slide> expected = SlidesOfTheTwoLines();
  ASSERT_EQ(expected.size(), 33u);
  const std::vector<ObservedSlide> observed = ReadSlides(lines);
  ASSERT_EQ(observed.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE("slide " + std::to_string(i + 1));
    EXPECT_EQ(observed[i].slide, expected[i]);
    // Start, end, number of draws and steps of one together fix the whole path: 629 draws from 800
    // to 172 leave 628 steps for a distance of 628, so no step can go back.
    const int positions = std::abs(expected[i].endX - expected[i].startX) + 1;
    EXPECT_EQ(observed[i].draws, positions);
    EXPECT_EQ(observed[i].erases, positions - 2);
    EXPECT_TRUE(observed[i].stepsOfOne);
  }
  EXPECT_EQ(observed[0].draws, 629);
  EXPECT_EQ(observed[1].draws, 429);
  // Ties the pauses to the draws: there is one Delay for each draw and none for an erase.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "Delay 0"),
            std::accumulate(observed.begin(), observed.end(), 0,
                            [](int sum, const ObservedSlide& s) { return sum + s.draws; }));

  // Every letter stands whole at its end position, in its colour; nothing is lit off the two rows.
  for (const Slide& slide : expected) {
    for (const auto& [x, y] : TextPixels(slide.endX, slide.y, slide.letter)) {
      ASSERT_EQ(test.Screen().At(x, y), slide.color) << slide;
    }
  }
  // The unerased next-to-last position can leave pixels beside a letter, so this checks rows only.
  // Text centred on y = 170 fills the eight rows 166..173, and on 470 the rows 466..473.
  for (const auto& [x, y] : LitPixels(test.Screen())) {
    ASSERT_TRUE((y >= 166 && y <= 173) || (y >= 466 && y <= 473)) << x << "," << y;
  }
}

TEST(TextMovement, ATwoCodeKeyEndsItWithItsFirstCode) {
  TestPlatform test({.script = "<F7>"});
  EnterFromMenu(test);
  test.Run(TextMovement);
  EXPECT_EQ(test.TraceLines().back(), "ReadKey -> 0");
  EXPECT_EQ(WaitingCodes(test), "A");
}

TEST(TextMovement, TwoRunsInARowLeaveTheSameScreen) {
  TestPlatform test({.script = "x y"});
  EnterFromMenu(test);
  test.Run(TextMovement);
  // This has to be a copy, because the second run draws on the same screen and a reference would
  // end up compared with itself.
  const platform::Surface first = test.Screen();
  test.Run(TextMovement);
  EXPECT_EQ(std::vector<std::uint8_t>(first.Data(), first.Data() + first.Size()),
            std::vector<std::uint8_t>(test.Screen().Data(), test.Screen().Data() + test.Screen().Size()));
}

}  // namespace
