// Whether a window manager looks after the window: without one, fullscreen is up to us.
#pragma once

#include <SDL.h>  // Required for: SDL_Window
#include <SDL_syswm.h>  // Required for: SDL_SysWMmsg

namespace platform {

// False only where we can tell that nobody manages windows (an X server without a window
// manager); fullscreen requests then reach no one, so the window must resize itself.
bool HasWindowManager(SDL_Window* window);

// X reports errors late, for requests sent earlier; one about a window the window system has
// already destroyed (closed by the user as the program ends) must not end the program with
// Xlib's own exit code instead of ours. Nor must the connection breaking (the X server gone):
// Xlib's calls then return at once, and WindowSystemLost() tells the front end to end the program
// as if its window had been closed, its trace and recording finished.
void TolerateWindowSystemErrors();
void SurviveLostConnection(SDL_Window* window);  // Once the window is there: for its connection.
bool WindowSystemLost();

// Does this window-system message say that another client destroyed `window` (xdotool
// windowclose, a crashed window manager's clean-up)? Then there is nothing left to show on.
bool WindowDestroyed(const SDL_SysWMmsg& message, SDL_Window* window);

}  // namespace platform
