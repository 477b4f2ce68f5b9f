// The web front end: the picture on the page's canvas, the page's keyboard as a PC's, and waits
// that hand the browser back its turn.
#pragma once

#include <memory>

#include "platform/display/display.h"

namespace platform {

std::unique_ptr<Display> MakeWebDisplay();

}  // namespace platform
