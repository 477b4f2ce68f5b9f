// The README's pace table against the program itself, run headless from its start.
#include "tools/pace_table.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/demo_directory.h"
#include "support/png_reader.h"
#include "support/run_binary.h"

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

// A script that does not leave the program waiting for a key measures nothing: it says so.
TEST(PaceMeter, RefusesARunThatEndsAnotherWay) {
  PaceMeter meter(DriverDirectory());
  for (const char* script : {"wait q", "wait <Ctrl-Break>"}) {
    EXPECT_THROW(meter.WhenScriptIsUsedUp(script), std::runtime_error) << script;
  }
  EXPECT_THROW(PaceMeter(std::filesystem::path("/nonexistent")).WhenScriptIsUsedUp("wait"), std::runtime_error);
}

// The binary, run as a user runs it, agrees with the in-process measurement: headless snapshots
// 2% before and 2% after the README's figure show the tiny intro unfinished, then at its key read.
class BinaryPace : public testing_support::DemoDirectoryTest {
 protected:
  std::vector<std::uint8_t> ShotAfterTheIntroStarts(const std::string& script, const std::string& name) {
    const std::filesystem::path shot = directory_ / name;
    const testing_support::BinaryRun run = testing_support::RunDemo(
        directory_, {{"DROMB_VIDEO", "headless"}, {"DROMB_SEED", "1"}, {"DROMB_SCRIPT", "wait a " + script + " shot:" + shot.string()}});
    EXPECT_EQ(run.exitCode, 2) << run.err;
    return testing_support::ReadIndexedPng(shot).pixels;
  }
};

TEST_F(BinaryPace, ShowsTheTinyIntroUnfinishedJustBeforeItsFigureAndDoneJustAfter) {
  const std::map<std::string, double> readme = ReadmePaceTable();
  ASSERT_TRUE(readme.contains("Tiny intro, up to its final key read"));
  const double claimed = readme.at("Tiny intro, up to its final key read");
  const auto after = [&](double share) { return "+" + std::to_string(static_cast<int>(claimed * share * 1000)); };
  const std::vector<std::uint8_t> atKeyRead = ShotAfterTheIntroStarts("wait", "key-read.png");
  EXPECT_TRUE(ShotAfterTheIntroStarts(after(1 - Tolerance), "before.png") != atKeyRead);
  EXPECT_TRUE(ShotAfterTheIntroStarts(after(1 + Tolerance), "after.png") == atKeyRead);
}

}  // namespace
}  // namespace pace
