// The driver-file parser on any bytes: a status for everything, and what it accepts is usable.
#include <cstdlib>
#include <string_view>

#include "platform/driver/driver_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const platform::DriverLoad load = platform::ParseDriverText(text, "SVGA256");
  if (load.status != platform::GraphStatus::Ok) {
    if (load.driver) std::abort();  // A failed load carries no driver.
    return 0;
  }
  if (!load.driver || load.driver->name != "SVGA256" || load.driver->modes.empty()) std::abort();
  const platform::Aspect aspect = load.driver->aspect;
  if (aspect.x < 1 || aspect.y < 1 || aspect.x > platform::MaxAspectTerm || aspect.y > platform::MaxAspectTerm) {
    std::abort();  // The ellipse is exact only inside this range.
  }
  return 0;
}
