// Trace lines: arguments, quoting and escapes, results.
#include "platform/trace/trace.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

// Builds trace lines by chaining a call name, its arguments and an optional result, then compares
// the finished text from Take. A separate test checks that a Trace drops or keeps whole lines.
TEST(TraceLine, FormatsArgumentsAndResults) {
  EXPECT_EQ(TraceLine("Rectangle").Int(97).Int(97).Int(703).Int(503).Take(), "Rectangle 97 97 703 503");
  EXPECT_EQ(TraceLine("Circle").Int(400).Int(300).Int(-43).Take(), "Circle 400 300 -43");
  EXPECT_EQ(TraceLine("GetPixel").Int(5).Int(7).Result(0).Take(), "GetPixel 5 7 -> 0");
  EXPECT_EQ(TraceLine("PutImage").Int(768).Int(350).Word("32x32").Int(0).Take(), "PutImage 768 350 32x32 0");
  EXPECT_EQ(TraceLine("Randomize").Take(), "Randomize");
}

TEST(TraceLine, QuotesTextsAndEscapesQuotesBackslashesAndOtherBytes) {
  EXPECT_EQ(TraceLine("OutTextXY").Int(400).Int(140).Text("Choose:").Take(), "OutTextXY 400 140 \"Choose:\"");
  EXPECT_EQ(TraceLine("OutTextXY").Int(10).Int(20).Text("\xDB").Take(), "OutTextXY 10 20 \"\\xDB\"");
  // The quote and backslash gain a backslash, while newline and 0x7F become \x0A and \x7F. The
  // tilde, 0x7E, is the last printable ASCII character and stays as it is.
  EXPECT_EQ(TraceLine("T").Text("a\"b\\c\n~\x7F").Take(), "T \"a\\\"b\\\\c\\x0A~\\x7F\"");
  EXPECT_EQ(TraceLine("T").Text("").Take(), "T \"\"");
}

TEST(Trace, OffByDefaultAndInMemoryKeepsLinesInOrder) {
  // Writing to a disabled trace must be harmless, so callers need not test Enabled first.
  Trace off;
  EXPECT_FALSE(off.Enabled());
  off.Write("ignored");
  Trace trace = Trace::InMemory();
  trace.Write("SetColor 38");
  trace.Write("Delay 250");
  EXPECT_EQ(trace.Lines(), (std::vector<std::string>{"SetColor 38", "Delay 250"}));
}

}  // namespace
}  // namespace platform
