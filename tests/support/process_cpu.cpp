// /proc/PID/stat's fields 14 and 15 (utime, stime) in clock ticks, after the command's name, which
// may itself hold spaces and parentheses.
#include "support/process_cpu.h"

#include <unistd.h>  // Required for: sysconf()

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace testing_support {

double CpuSeconds(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::size_t close = text.rfind(')');
  if (close == std::string::npos) return 0;
  std::istringstream fields(text.substr(close + 2));
  std::string field;
  double ticks = 0;
  for (int index = 3; fields >> field; ++index) {
    if (index == 14 || index == 15) ticks += std::stod(field);  // utime, stime
    if (index == 15) break;
  }
  return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

}  // namespace testing_support
