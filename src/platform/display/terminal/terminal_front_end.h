// The terminal front end: asks the terminal what it can draw, draws only what changed, keys read
// in raw mode, sleeps in poll().
#pragma once

#include <memory>

#include "platform/display/front_end.h"
#include "platform/settings/settings.h"

namespace platform {

// The terminal on standard input and output; the environment tells which terminal it is.
std::unique_ptr<FrontEnd> MakeTerminalFrontEnd(const Settings& settings);

}  // namespace platform
