// Chooses the front end that DROMB_VIDEO asks for.
#pragma once

#include <memory>

#include "platform/display/front_end.h"
#include "platform/settings/settings.h"

namespace platform {

std::unique_ptr<FrontEnd> MakeFrontEnd(const Settings& settings);

}  // namespace platform
