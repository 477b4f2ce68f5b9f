// Whether a window manager looks after the window: without one, fullscreen is up to us.
#pragma once

#include <SDL.h>

namespace platform {

// False only where we can tell that nobody manages windows (an X server without a window
// manager); fullscreen requests then reach no one, so the window must resize itself.
bool HasWindowManager(SDL_Window* window);

// X reports errors late, for requests sent earlier; one about a window the window system has
// already destroyed (closed by the user as the program ends) must not end the program with
// Xlib's own exit code instead of ours.
void TolerateWindowSystemErrors();

}  // namespace platform
