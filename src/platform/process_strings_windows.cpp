// Windows keeps the command line and the environment as UTF-16: both are read as such and
// converted to UTF-8, so that no character of a user's name or directory is lost on the way.
#include "platform/process_strings.h"

#include <windows.h>   // Required for: GetCommandLineW(), GetEnvironmentStringsW(), WideCharToMultiByte()
#include <shellapi.h>  // Required for: CommandLineToArgvW()

#include <cwchar>
#include <cwctype>
#include <string_view>

namespace platform {
namespace {

std::string Utf8(std::wstring_view text) {
  if (text.empty()) return {};
  const int length = static_cast<int>(text.size());
  const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
  std::string converted(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), length, converted.data(), size, nullptr, nullptr);
  return converted;
}

// The settings' prefix in any case: Windows looks names up without regard to case.
bool HasSettingPrefix(std::wstring_view name) {
  constexpr std::wstring_view Prefix = L"DROMB_";
  if (name.size() < Prefix.size()) return false;
  for (std::size_t i = 0; i < Prefix.size(); ++i) {
    if (std::towupper(name[i]) != Prefix[i]) return false;
  }
  return true;
}

}  // namespace

std::vector<std::string> ProgramArguments(int argc, char** argv) {
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (!wide) return {argv, argv + argc};
  std::vector<std::string> arguments;
  for (int i = 0; i < count; ++i) arguments.push_back(Utf8(wide[i]));
  LocalFree(wide);
  return arguments;
}

std::vector<std::string> EnvironmentEntries() {
  std::vector<std::string> entries;
  wchar_t* block = GetEnvironmentStringsW();
  if (!block) return entries;
  // Entries follow each other, each ending in a null; an empty one ends the block. Entries such
  // as "=C:=C:\work", which keep each drive's current directory, start with '=' and are no setting.
  for (const wchar_t* entry = block; *entry; entry += std::wcslen(entry) + 1) {
    std::wstring text(entry);
    const std::size_t equals = text.find(L'=', 1);
    if (equals != std::wstring::npos && HasSettingPrefix(text)) {
      for (std::size_t i = 0; i < equals; ++i) text[i] = static_cast<wchar_t>(std::towupper(text[i]));
    }
    entries.push_back(Utf8(text));
  }
  FreeEnvironmentStringsW(block);
  return entries;
}

}  // namespace platform
