// An X window manager announces itself with a _NET_SUPPORTING_WM_CHECK window on the root window;
// X errors are ignored rather than fatal.
#include "platform/display/window/window_manager.h"

#include <atomic>

#if defined(DROMB_HAVE_X11)
#include <X11/Xatom.h>  // Required for: XA_WINDOW
#include <X11/Xlib.h>  // Required for: XGetWindowProperty(), XSetErrorHandler()
#endif

namespace platform {
namespace {

std::atomic<bool> windowSystemLost{false};

#if defined(DROMB_HAVE_X11)
// Tells whether an X11 window manager is running, and replaces Xlib's default error handler, which
// ends the program. Built without X11, the first answers true and the second does nothing.
int IgnoreError(::Display*, XErrorEvent*) { return 0; }

// Xlib's own handler prints a line and calls exit(1); this one only takes note. Without an exit
// handler to return from as well (libX11 before 1.7), Xlib still ends the process, but through
// exit(), which at least removes the temporary files.
int NoteLostConnection(::Display*) {
  windowSystemLost.store(true);
  return 0;
}

#if defined(DROMB_HAVE_X11_IO_EXIT_HANDLER)
void ReturnToTheProgram(::Display*, void*) { windowSystemLost.store(true); }
#endif
#endif

}  // namespace

void TolerateWindowSystemErrors() {
  windowSystemLost.store(false);
#if defined(DROMB_HAVE_X11)
  XSetErrorHandler(IgnoreError);
  XSetIOErrorHandler(NoteLostConnection);
#endif
}

void SurviveLostConnection(SDL_Window* window) {
#if defined(DROMB_HAVE_X11_IO_EXIT_HANDLER)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  XSetIOErrorExitHandler(info.info.x11.display, ReturnToTheProgram, nullptr);
#else
  (void)window;
#endif
}

bool WindowSystemLost() { return windowSystemLost.load(); }

bool WindowDestroyed(const SDL_SysWMmsg& message, SDL_Window* window) {
#if defined(DROMB_HAVE_X11)
  if (message.subsystem != SDL_SYSWM_X11 || message.msg.x11.event.type != DestroyNotify) return false;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  return message.msg.x11.event.xdestroywindow.window == info.info.x11.window;
#else
  (void)message;
  (void)window;
  return false;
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
