// The status codes that GraphResult reports.
#pragma once

namespace platform {

enum class GraphStatus : int {
  Ok = 0,
  NoInitGraph = -1,     // Graphics mode is not open.
  NotDetected = -2,     // No front end could be opened for the driver.
  FileNotFound = -3,    // The driver file is not in the directory searched.
  InvalidDriver = -4,   // The driver file is malformed or names another driver.
  NoLoadMem = -5,       // The driver file is too large to load.
  FontNotFound = -8,    // Only the built-in font 0 exists.
  InvalidMode = -10,    // The driver does not offer the requested mode.
  Error = -11,          // A parameter out of range.
  IoError = -12,        // The driver file exists but cannot be read.
};

}  // namespace platform
