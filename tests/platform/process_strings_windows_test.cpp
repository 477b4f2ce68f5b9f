// The environment reaches the settings as UTF-8 whatever the code page, and DROMB_ names in any case.
#include "platform/process_strings.h"

#include <gtest/gtest.h>
#include <windows.h>  // Required for: SetEnvironmentVariableW()

#include <algorithm>

#include "platform/files/path_text.h"
#include "platform/settings/settings.h"

namespace platform {
namespace {

// Follows variables from the wide-character Windows environment through EnvironmentEntries and
// CollectSettingValues to ParseSettings. The tests share the environment of the process, so
// whatever one of them sets has to be in the list that TearDown removes, or it would reach later
// tests.
class WindowsEnvironment : public ::testing::Test {
 protected:
  void TearDown() override {
    for (const wchar_t* name : {L"DROMB_RECORD", L"dromb_seed", L"Dromb_Zzz_Unknown", L"DrombLike"}) {
      // A null value deletes the variable. Names that the finished test never set are tried too,
      // so the result is ignored.
      SetEnvironmentVariableW(name, nullptr);
    }
  }
  // Compares the whole "NAME=value" text exactly, so both the case of the name and the bytes of
  // the value count.
  static bool Has(const std::vector<std::string>& entries, const std::string& entry) {
    return std::find(entries.begin(), entries.end(), entry) != entries.end();
  }
};

TEST_F(WindowsEnvironment, ValuesArriveAsUtf8AndNameTheFilesTheyNameInWideCharacters) {
  // Cyrillic and CJK: no legacy code page holds both.
  ASSERT_TRUE(SetEnvironmentVariableW(L"DROMB_RECORD", L"\x043F\x0443\x0442\x044C\\\x65E5\x672C.gif"));
  const std::vector<std::string> entries = EnvironmentEntries();
  const std::string utf8 = "\xD0\xBF\xD1\x83\xD1\x82\xD1\x8C\\\xE6\x97\xA5\xE6\x9C\xAC.gif";
  ASSERT_TRUE(Has(entries, "DROMB_RECORD=" + utf8));
  // The pointers refer to the strings in this copy, which must therefore outlive the call. The
  // pointer array itself lasts only until the end of that statement.
  std::vector<std::string> copy = entries;
  const SettingValues values = CollectSettingValues(TextPointers(copy).data());
  // Only this one setting is passed on, so other DROMB_ variables on the machine running the test
  // can't affect the parse.
  const Settings settings = ParseSettings({{"DROMB_RECORD", values.at("DROMB_RECORD")}});
  EXPECT_EQ(settings.recordPath, utf8);
  EXPECT_EQ(PathFromUtf8(settings.recordPath).wstring(), L"\x043F\x0443\x0442\x044C\\\x65E5\x672C.gif");
}

TEST_F(WindowsEnvironment, SettingNamesInAnyCaseAreTheSettingsOthersAreLeftAlone) {
  ASSERT_TRUE(SetEnvironmentVariableW(L"dromb_seed", L"7"));
  ASSERT_TRUE(SetEnvironmentVariableW(L"Dromb_Zzz_Unknown", L"1"));
  ASSERT_TRUE(SetEnvironmentVariableW(L"DrombLike", L"x"));
  const std::vector<std::string> entries = EnvironmentEntries();
  EXPECT_TRUE(Has(entries, "DROMB_SEED=7"));
  EXPECT_TRUE(Has(entries, "DROMB_ZZZ_UNKNOWN=1"));  // Still unknown, and so still rejected.
  // Without the underscore the name lacks the prefix, so its case is kept.
  EXPECT_TRUE(Has(entries, "DrombLike=x"));
  std::vector<std::string> copy = entries;
  const SettingValues values = CollectSettingValues(TextPointers(copy).data());
  EXPECT_EQ(values.at("DROMB_SEED"), "7");
  // The seed is acceptable; the unknown name is what must make the parse throw.
  EXPECT_THROW(ParseSettings(values), SettingError);
}

}  // namespace
}  // namespace platform
