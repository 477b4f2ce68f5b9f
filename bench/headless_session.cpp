// Builds the in-process platform the API and effect benchmarks run against.
#include "headless_session.h"

#include <cstdlib>
#include <stdexcept>

#include "platform/display/headless.h"
#include "platform/graph.h"
#include "platform/runtime_exit.h"

namespace bench {
namespace {

// Removes the driver directory when the process ends.
struct TemporaryDirectory {
  TemporaryDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "dromb-bench-XXXXXX").string();
    // mkdtemp fills in the trailing X's inside this very buffer, so the path can be taken from it
    // only after the call succeeds.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary directory");
    path = pattern;
    std::filesystem::copy_file(DROMB_DRIVER_FILE, path / "SVGA256.BGI");
  }
  ~TemporaryDirectory() {
    std::error_code ignored;
    // The error_code overload reports a failed removal through its argument, so a file that cannot
    // be deleted does not raise an exception out of the destructor.
    std::filesystem::remove_all(path, ignored);
  }
  std::filesystem::path path;
};

}  // namespace

const std::filesystem::path& DriverDirectory() {
  // Built on the first call and destroyed at normal process exit. If the constructor throws, the
  // next call tries again.
  static const TemporaryDirectory directory;
  return directory.path;
}

HeadlessSession::HeadlessSession(SessionOptions options) {
  platform::PlatformOptions platformOptions;
  platformOptions.settings.video = platform::VideoChoice::Headless;
  platformOptions.settings.seed = 1;
  platformOptions.settings.script = options.script;
  platformOptions.settings.speed = options.speed;
  platformOptions.display = std::make_unique<platform::HeadlessDisplay>();
  platformOptions.currentDirectory = DriverDirectory();
  // The platform is handed addresses of members, which stay valid because the class cannot be
  // copied and both streams are declared before platform_, so they are destroyed after it.
  platformOptions.textScreen = &textScreen_;
  platformOptions.errors = &errors_;
  platform_ = std::make_unique<platform::Platform>(std::move(platformOptions));
  scope_ = std::make_unique<platform::ActivePlatformScope>(*platform_);
  if (options.openGraphics) {
    std::int16_t driver = static_cast<std::int16_t>(InstallUserDriver("SVGA256", nullptr));
    std::int16_t mode = 3;
    InitGraph(driver, mode, "");
    // The platform itself is asked whether the mode opened. When this throws, the destructor body
    // does not run, but the members still go in reverse order of declaration, scope before
    // platform.
    if (!platform_->GraphicsOpen()) throw std::runtime_error("graphics mode did not open: " + errors_.str());
  }
}

HeadlessSession::~HeadlessSession() {
  // The scope was built on *platform_, so it has to end while that object still exists.
  scope_.reset();
  platform_.reset();
}

std::optional<int> HeadlessSession::Run(void (*routine)()) {
  try {
    // Only ProgramExit becomes a return value; another exception passes through to the caller.
    routine();
  } catch (const platform::ProgramExit& exit) {
    return exit.code;
  }
  return std::nullopt;
}

}  // namespace bench
