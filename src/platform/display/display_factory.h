// Chooses the front end that DROMB_VIDEO asks for.
#pragma once

#include <memory>

#include "platform/display/display.h"
#include "platform/settings/settings.h"

namespace platform {

std::unique_ptr<Display> MakeDisplay(const Settings& settings);

}  // namespace platform
