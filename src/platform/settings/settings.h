// The platform's settings, read from DROMB_* environment variables before the program starts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace platform {

enum class FrontEndChoice { Auto, Headless, Window, Terminal };

// How the window scales the 800x600 picture to its size.
enum class ScaleChoice { Sharp, Integer, Nearest };

// How the window presents: chosen by the machine, or a GPU renderer, or the window surface.
enum class RendererChoice { Auto, Gpu, Surface };

// What the terminal front end draws with; Auto asks the terminal.
enum class TerminalMode { Auto, Kitty, Sixel, Iterm, Symbols, HalfBlocks, Colors256, Colors16 };

inline constexpr std::size_t MaxScriptBytes = 1 << 20;  // A script, given or read from a file.

struct Settings {
  FrontEndChoice frontEnd = FrontEndChoice::Auto;
  std::optional<std::uint64_t> seed;  // Every Randomize seeds with this when set.
  std::string script;                 // Script tokens, already read from the file for @FILE.
  std::string scriptFile;             // The FILE of @FILE: the run reads it, so nothing writes it.
  std::string tracePath;              // Empty: no trace.
  double speed = 1.0;                 // Cost divisor of the virtual clock; 0 is `max`.
  ScaleChoice scale = ScaleChoice::Sharp;
  int windowFactor = 0;  // DROMB_SCALE=N: the window opens at N times 800x600; 0 picks what fits.
  bool fullscreen = false;
  RendererChoice renderer = RendererChoice::Auto;
  TerminalMode terminalMode = TerminalMode::Auto;
  std::string screenshotDirectory = ".";  // Where Ctrl+F5 writes its PNGs.
  std::string recordPath;                 // Empty: no GIF recording.
  std::string workDirectory;              // Empty: the current directory (see WorkDirectorySetting).
};

// The directory that relative paths in settings and scripts name; the process moves there at its
// start and looks for the driver file where it was started. The installed launcher sets it.
inline constexpr std::string_view WorkDirectorySetting = "DROMB_WORK_DIR";

// A malformed setting; what() is the one-line message, naming the setting.
class SettingError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

using SettingValues = std::map<std::string, std::string>;  // Name to value, DROMB_* only.

SettingValues CollectSettingValues(char** environment);  // The DROMB_* variables of an environment.
Settings ParseSettings(const SettingValues& values);      // Throws SettingError.

}  // namespace platform
