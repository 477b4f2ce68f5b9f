// The software rasterisers by name, and the quick look for a GPU before any GL is loaded.
#include "platform/display/window/render_path.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace platform {
namespace {

// Two independent tests tell CPU rendering from a real GPU. NoHardwareRenderer looks only at the
// environment and device files, so it needs no window or renderer, while IsSoftwareRasterizer
// judges a renderer by the names it reports.
std::string Lowered(std::string_view text) {
  std::string lowered(text);
  // The character is taken as unsigned because std::tolower is undefined for negative values other
  // than EOF.
  std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lowered;
}

// Unset, empty, "0" and "false" in any case mean no; any other text, even "no", means yes.
bool Truthy(const char* value) { return value && *value && std::string_view(value) != "0" && Lowered(value) != "false"; }

}  // namespace

bool IsSoftwareRasterizer(std::string_view rendererName, std::string_view glRenderer) {
  if (rendererName == "software") return true;
  const std::string gl = Lowered(glRenderer);
  // Windows' own OpenGL, where no graphics driver brings one, calls itself "GDI Generic".
  constexpr std::array<std::string_view, 6> SoftwareNames = {"llvmpipe", "softpipe",   "swiftshader",
                                                             "software rasterizer", "swrast", "gdi generic"};
  return std::any_of(SoftwareNames.begin(), SoftwareNames.end(),
                     [&](std::string_view name) { return gl.find(name) != std::string::npos; });
}

bool NoHardwareRenderer() {
  if (Truthy(std::getenv("LIBGL_ALWAYS_SOFTWARE"))) return true;
  if (const char* gallium = std::getenv("GALLIUM_DRIVER")) {
    const std::string driver = Lowered(gallium);
    if (driver == "llvmpipe" || driver == "softpipe") return true;
  }
#if defined(__linux__)
  // Every GPU driver on Linux, Mesa's and NVIDIA's, works through one of these device files.
  std::error_code error;
  if (std::filesystem::exists("/dev/nvidia0", error)) return false;
  // With the error code, a missing directory gives an empty loop instead of an exception, and the
  // answer is then true.
  for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error)) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with("card") || name.starts_with("renderD")) return false;
  }
  return true;
#else
  return false;
#endif
}

}  // namespace platform
