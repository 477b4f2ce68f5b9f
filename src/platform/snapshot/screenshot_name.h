// Names for screenshots that never overwrite an earlier one, even with two runs saving at once.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace platform {

inline constexpr int MaxScreenshotNumber = 99999;

// Creates the first free `dromb-NNNN.png` (numbered from 0001) in `directory` as an empty file of its
// own, and returns its path for the snapshot writer to fill; nullopt and a one-line reason if it cannot.
[[nodiscard]] std::optional<std::filesystem::path> ReserveScreenshotPath(const std::filesystem::path& directory,
                                                                         std::string& error);

}  // namespace platform
