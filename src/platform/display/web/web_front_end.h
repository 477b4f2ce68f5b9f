// The web front end: the picture on the page's canvas, the page's keyboard as a PC's, and waits
// that hand the browser back its turn.
#pragma once

#include <memory>

#include "platform/display/front_end.h"

namespace platform {

std::unique_ptr<FrontEnd> MakeWebFrontEnd();

}  // namespace platform
