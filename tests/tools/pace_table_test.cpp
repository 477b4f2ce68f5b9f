// The README's pace table against the program itself, run headless from its start.
#include "tools/pace_table.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>

namespace pace {

void PrintTo(const PaceRow& row, std::ostream* out) { *out << row.effect; }  // Names the row in test output.

namespace {

constexpr double Tolerance = 0.02;

// The rows of the table under the README's "## Pace" heading: effect name to seconds.
std::map<std::string, double> ReadmePaceTable() {
  std::ifstream readme(DROMB_README);
  std::map<std::string, double> table;
  std::string line;
  bool inSection = false;
  const std::regex row(R"(^\| (.+?) \| ([0-9.]+) s \|$)");
  while (std::getline(readme, line)) {
    if (line.starts_with("## ")) inSection = line == "## Pace";
    std::smatch match;
    if (inSection && std::regex_match(line, match, row)) table[match[1]] = std::stod(match[2]);
  }
  return table;
}

std::filesystem::path DriverDirectory() { return std::filesystem::path(DROMB_DRIVER_FILE).parent_path(); }

TEST(PaceTable, TheReadmeHasOneRowForEachMeasurement) {
  const std::map<std::string, double> readme = ReadmePaceTable();
  std::map<std::string, double> unmatched = readme;
  for (const PaceRow& row : PaceRows()) {
    EXPECT_TRUE(readme.contains(row.effect)) << "the README's pace table lacks: " << row.effect;
    unmatched.erase(row.effect);
  }
  for (const auto& [effect, seconds] : unmatched) ADD_FAILURE() << "the README claims a pace nothing measures: " << effect;
}

class ReadmePace : public ::testing::TestWithParam<PaceRow> {};

TEST_P(ReadmePace, IsWhatTheProgramDoesWithinTwoPercent) {
  const PaceRow& row = GetParam();
  const std::map<std::string, double> readme = ReadmePaceTable();
  const auto claimed = readme.find(row.effect);
  ASSERT_NE(claimed, readme.end()) << row.effect;
  PaceMeter meter(DriverDirectory());
  EXPECT_TRUE(Holds(meter, row, claimed->second, Tolerance))
      << row.effect << ": the README says " << claimed->second << " s, the program takes "
      << MeasureSeconds(meter, row) << " s";
}

std::string RowName(const ::testing::TestParamInfo<PaceRow>& info) {
  std::string name = std::to_string(info.index) + "_";
  for (char c : info.param.effect) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Rows, ReadmePace, ::testing::ValuesIn(PaceRows()), RowName);

// The check can fail: a claim 5% off is refused, for a timed row and for a covering row.
TEST(PaceTable, AClaimFivePercentOffIsRefused) {
  PaceMeter meter(DriverDirectory());
  for (const PaceRow& row : PaceRows()) {
    if (row.effect != "Tiny intro, up to its final key read" && row.effect != "Colour fade, half the screen covered") continue;
    const double measured = MeasureSeconds(meter, row);
    EXPECT_TRUE(Holds(meter, row, measured, Tolerance)) << row.effect;
    EXPECT_FALSE(Holds(meter, row, measured * 1.05, Tolerance)) << row.effect;
    EXPECT_FALSE(Holds(meter, row, measured * 0.95, Tolerance)) << row.effect;
  }
}

}  // namespace
}  // namespace pace
