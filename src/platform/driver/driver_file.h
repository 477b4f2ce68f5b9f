// The driver file (NAME.BGI): our own small text format naming the driver, its modes and aspect.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/driver/aspect.h"
#include "platform/driver/graph_status.h"

namespace platform {

struct DriverMode {
  int number;
  int width;
  int height;
  int colors;
};

struct DriverDescription {
  std::string name;
  std::vector<DriverMode> modes;
  Aspect aspect;

  const DriverMode* FindMode(int number) const;  // The mode with that number, or null.
};

struct DriverLoad {
  GraphStatus status = GraphStatus::Ok;
  std::optional<DriverDescription> driver;  // Set when status is Ok.
};

inline constexpr std::size_t MaxDriverFileSize = 4096;  // A larger file does not fit in memory.
// Each term of the aspect figure lies in 1..MaxAspectTerm: the ellipse is exact for every radius there.
inline constexpr int MaxAspectTerm = 10000;

// Reads and checks a driver file; any content at all gives a status, never a crash.
DriverLoad LoadDriverFile(const std::filesystem::path& file, std::string_view expectedName);
DriverLoad ParseDriverText(std::string_view text, std::string_view expectedName);

}  // namespace platform
