// What the operating system hands the process at its start, its arguments and its environment,
// as UTF-8 text whatever the system's own encoding.
#pragma once

#include <string>
#include <vector>

namespace platform {

// argv[0] to argv[argc-1]. On Windows, main() receives them in the legacy code page, which
// loses characters it cannot hold: they are read again from the wide command line.
std::vector<std::string> ProgramArguments(int argc, char** argv);

// The environment as "NAME=VALUE" entries. On Windows it is read as wide strings, and names
// are case-insensitive there: a name spelled dromb_video is given as DROMB_VIDEO.
std::vector<std::string> EnvironmentEntries();

// A null-terminated array of pointers into `texts`, as argv and environ are; valid while `texts` is.
inline std::vector<char*> TextPointers(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (std::string& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

}  // namespace platform
