// POSIX hands over bytes: the arguments and environ are taken as they are.
#include "platform/process_strings.h"

#include <unistd.h>  // Required for: environ

namespace platform {

std::vector<std::string> ProgramArguments(int argc, char** argv) { return {argv, argv + argc}; }

std::vector<std::string> EnvironmentEntries() {
  std::vector<std::string> entries;
  for (char** entry = environ; entry && *entry; ++entry) entries.emplace_back(*entry);
  return entries;
}

}  // namespace platform
