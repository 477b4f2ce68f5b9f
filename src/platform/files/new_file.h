// Creating a file only if no file of that name exists, in one step, so that two runs can never
// both take the same name.
#pragma once

#include <filesystem>

namespace platform {

// Creates `path` empty; 0, or the errno-style reason it could not (EEXIST: the name is taken).
[[nodiscard]] int CreateNewFile(const std::filesystem::path& path);

}  // namespace platform
