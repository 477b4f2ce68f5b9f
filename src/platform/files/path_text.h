// Paths to and from the UTF-8 text that settings, scripts and messages carry. A std::string
// becomes a path in the system's narrow encoding, which on Windows is a legacy code page that
// cannot hold every name a user's directory can: the conversions go through UTF-8 explicitly.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

// The path that UTF-8 `text` names. On POSIX the bytes are taken as they are, UTF-8 or not.
inline std::filesystem::path PathFromUtf8(std::string_view text) {
  return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

// The path as UTF-8 text, for messages and for handing it on as a setting.
inline std::string PathText(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

}  // namespace platform
