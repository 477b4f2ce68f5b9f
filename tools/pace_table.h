// How long each effect lasts at the normal speed, measured on the program itself, run headless.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/clock/virtual_clock.h"

namespace pace {

// Runs the whole program in-process, headless, from its start: a script of menu keys takes it to
// an effect exactly as a user would, so the effect starts from the drawing state the menus leave.
class PaceMeter {
 public:
  explicit PaceMeter(std::filesystem::path driverDirectory);
  ~PaceMeter();
  PaceMeter(const PaceMeter&) = delete;
  PaceMeter& operator=(const PaceMeter&) = delete;

  // The virtual time at which the program, its script used up, asks for a key.
  platform::VirtualNanos WhenScriptIsUsedUp(const std::string& script);

  // The share of the screen that is not black `after` the script's last key.
  double CoveredAfter(const std::string& script, platform::VirtualNanos after);

 private:
  std::filesystem::path driverDirectory_;
  std::filesystem::path shotDirectory_;
};

// One row of the table: how long an effect lasts, or when a fade has covered a share of the screen.
struct PaceRow {
  enum class Kind {
    UpToKeyRead,  // From the menu's key to the effect's own key read.
    FixedCourse,  // From the menu's key until the effect returns by itself.
    OneRound,     // From the menu's key, with a key already waiting, until the effect returns.
    Covering,     // From the menu's key until `share` of the screen is no longer black.
  };
  std::string effect;  // As the README's table names it.
  std::string menu;    // The script that brings the program to the menu's key read.
  std::string key;     // The menu key that starts the effect.
  Kind kind;
  double share = 0;
};

const std::vector<PaceRow>& PaceRows();

// What the row measures, in seconds of virtual time.
double MeasureSeconds(PaceMeter& meter, const PaceRow& row);

// Whether `claimedSeconds` is within `tolerance` (0.02 for 2%) of what the row measures. Quicker
// than measuring for a covering row: it looks only at the two ends of the allowed range.
bool Holds(PaceMeter& meter, const PaceRow& row, double claimedSeconds, double tolerance);

}  // namespace pace
