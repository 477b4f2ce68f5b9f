// An X window manager announces itself with a _NET_SUPPORTING_WM_CHECK window on the root window;
// X errors are ignored rather than fatal.
#include "platform/display/window/window_manager.h"

#include <SDL_syswm.h>

#if defined(DROMB_HAVE_X11)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

namespace platform {
#if defined(DROMB_HAVE_X11)
namespace {

// Tells whether an X11 window manager is running, and replaces Xlib's default error handler, which
// ends the program. Built without X11, the first answers true and the second does nothing.
int IgnoreError(::Display*, XErrorEvent*) { return 0; }

}  // namespace
#endif

void TolerateWindowSystemErrors() {
#if defined(DROMB_HAVE_X11)
  XSetErrorHandler(IgnoreError);
#endif
}

bool HasWindowManager(SDL_Window* window) {
#if defined(DROMB_HAVE_X11)
  SDL_SysWMinfo info;
  // SDL reads the version to learn which layout the caller's struct has, so it must be filled in
  // first.
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return true;
  ::Display* display = info.info.x11.display;
  // True means look up without creating: None shows that no client has named this atom yet.
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
  if (check == None) return false;
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* value = nullptr;
  // A missing property still returns Success, with type None, hence the checks on type and count.
  const int status = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type,
                                        &format, &count, &after, &value);
  const bool present = status == Success && type == XA_WINDOW && count == 1;
  if (value) XFree(value);
  return present;
#else
  (void)window;
  return true;
#endif
}

}  // namespace platform
