// Whether a window manager looks after the window: without one, fullscreen is up to us.
#pragma once

#include <SDL.h>

namespace platform {

// False only where we can tell that nobody manages windows (an X server without a window
// manager); fullscreen requests then reach no one, so the window must resize itself.
bool HasWindowManager(SDL_Window* window);

}  // namespace platform
