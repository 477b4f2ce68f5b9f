// Reading a whole file the user named, with a bound on what it may cost.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace platform {

// The file's bytes, or nullopt and a short reason ("No such file or directory", "it is a
// directory", "larger than 1 MiB"). Reads at most one byte past `maxBytes`, so that /dev/zero or
// a huge file costs no more than that.
std::optional<std::string> ReadBoundedFile(const std::string& path, std::size_t maxBytes, std::string& why);

namespace detail {
// How each system's read loop ends: the `size` bytes read into `text`, or nullopt and why when
// they passed `maxBytes`.
std::optional<std::string> KeepWithinBound(std::string text, std::size_t size, std::size_t maxBytes, std::string& why);
}  // namespace detail

}  // namespace platform
