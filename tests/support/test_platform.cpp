// Builds the in-process platform the program and API tests and the benchmarks run against.
#include "support/test_platform.h"

#include <cstdio>
#include <random>
#include <stdexcept>

#include "platform/display/headless.h"
#include "platform/graph.h"
#include "platform/runtime_exit.h"

namespace testing_support {

// Gives a test a headless platform in a temporary directory of its own and takes both away
// afterwards. The TestPlatform constructor makes the directory, fills in the options, builds the
// platform and makes it the active one through a scope object. That scope has to exist before
// OpenGraphics, whose graphics calls name no platform. RunToExit turns the exception that ends a
// program into an exit code, and the last two functions pick lines out of a list such as the
// trace.
std::filesystem::path MakeTempDirectory() {
  // create_directory is false for a name that exists: another test's, tried again with another.
  static std::random_device seed;
  static std::mt19937_64 names(seed());
  const std::filesystem::path base = std::filesystem::temp_directory_path();
  for (int attempt = 0; attempt < 100; ++attempt) {
    char name[32];
    // The mask keeps 48 bits, which fill exactly 12 hex digits; with the prefix and the terminator
    // the name takes 24 of the 32 bytes.
    std::snprintf(name, sizeof name, "dromb-test-%012llx", static_cast<unsigned long long>(names() & 0xffffffffffff));
    std::error_code error;
    // The error_code form returns false on failure too, so a base directory that cannot be written
    // to ends in the exception below after 100 tries.
    if (std::filesystem::create_directory(base / name, error)) return base / name;
  }
  throw std::runtime_error("cannot make a temporary directory");
}

TestPlatform::TestPlatform(TestPlatformOptions options) : directory_(MakeTempDirectory()) {
  if (options.withDriverFile) std::filesystem::copy_file(DROMB_DRIVER_FILE, directory_ / "SVGA256.BGI");
  platform::PlatformOptions platformOptions;
  platformOptions.settings.frontEnd = platform::FrontEndChoice::Headless;
  platformOptions.settings.seed = options.seed;
  platformOptions.settings.script = options.script;
  platformOptions.settings.speed = options.speed;
  platformOptions.frontEnd = std::make_unique<platform::HeadlessFrontEnd>();
  platformOptions.currentDirectory = directory_;
  // The platform is given the addresses of this object's streams, so they must outlive it; they
  // are declared before platform_ for that.
  platformOptions.textScreen = &textScreen_;
  platformOptions.errors = &errors_;
  platformOptions.trace = options.trace ? platform::Trace::InMemory() : platform::Trace();
  platform_ = std::make_unique<platform::Platform>(std::move(platformOptions));
  scope_ = std::make_unique<platform::ActivePlatformScope>(*platform_);
  if (options.openGraphics) OpenGraphics();
}

TestPlatform::~TestPlatform() {
  // The reverse of construction: the scope was made from the platform and goes first, and the
  // directory goes once nothing of the platform is left. The error_code keeps a failed removal
  // from throwing out of the destructor.
  scope_.reset();
  platform_.reset();
  std::error_code ignored;
  std::filesystem::remove_all(directory_, ignored);
}

void TestPlatform::OpenGraphics() {
  std::int16_t driver = static_cast<std::int16_t>(InstallUserDriver("SVGA256", nullptr));
  std::int16_t mode = 3;
  InitGraph(driver, mode, "");
  if (!platform_->GraphicsOpen()) throw std::runtime_error("graphics mode did not open in the test platform: " + Errors());
  // Drops the lines that opening graphics left, so the trace starts with the test's own calls.
  ClearTrace();
}

std::optional<int> RunToExit(void (*routine)()) {
  try {
    routine();
  } catch (const platform::ProgramExit& exit) {
    // Only ProgramExit is caught; other exceptions pass on to the caller.
    return exit.code;
  }
  return std::nullopt;
}

std::vector<std::string> Slice(const std::vector<std::string>& lines, std::size_t first, std::size_t count) {
  // Without this check the end, cut to the size, would lie before the start. With 10 lines, first
  // 8 and count 5 give the last two lines.
  if (first >= lines.size()) return {};
  const std::size_t last = std::min(lines.size(), first + count);
  return {lines.begin() + static_cast<std::ptrdiff_t>(first), lines.begin() + static_cast<std::ptrdiff_t>(last)};
}

std::vector<std::string> LinesStartingWith(const std::vector<std::string>& lines, const std::string& prefix) {
  std::vector<std::string> matching;
  for (const std::string& line : lines) {
    if (line.starts_with(prefix)) matching.push_back(line);
  }
  return matching;
}

}  // namespace testing_support
