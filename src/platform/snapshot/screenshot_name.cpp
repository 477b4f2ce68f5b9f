// Exclusive creation decides the number: a name another run took first is simply skipped.
#include "platform/snapshot/screenshot_name.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/files/new_file.h"
#include "platform/files/path_text.h"
#include "platform/text/quote_value.h"

namespace platform {

// Tries the names in turn from number 1, so a gap is filled first: with 0001 and 0003 present, the
// result is 0002.
std::optional<std::filesystem::path> ReserveScreenshotPath(const std::filesystem::path& directory, std::string& error) {
  for (int number = 1; number <= MaxScreenshotNumber; ++number) {
    char name[32];
    // The width is a minimum: 7 gives dromb-0007.png and 10000 gives dromb-10000.png.
    std::snprintf(name, sizeof name, "dromb-%04d.png", number);
    const std::filesystem::path path = directory / name;
    const int code = CreateNewFile(path);
    if (code == 0) return path;
    // Only a taken name is worth another try; any other error ends the search at once.
    if (code != EEXIST) {
      error = "cannot save a screenshot in " + QuoteValue(PathText(directory)) + ": " + std::strerror(code);
      return std::nullopt;
    }
  }
  error = "cannot save a screenshot in " + QuoteValue(PathText(directory)) + ": every name up to dromb-" +
          std::to_string(MaxScreenshotNumber) + ".png is taken";
  return std::nullopt;
}

}  // namespace platform
