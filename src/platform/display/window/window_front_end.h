// The window front end, on SDL2: the picture at 4:3 in a resizable window, a PC keyboard.
#pragma once

#include <memory>

#include "platform/display/front_end.h"
#include "platform/settings/settings.h"

namespace platform {

std::unique_ptr<FrontEnd> MakeWindowFrontEnd(const Settings& settings);

}  // namespace platform
