// Starts Xvfb on a free display from :100 up, types through xdotool, reads windows back through Xlib.
#include "support/x_server.h"

#include <X11/Xatom.h>  // Required for: XA_*, XInternAtom()
#include <X11/Xlib.h>  // Required for: XOpenDisplay(), XCloseDisplay(), XGetImage(), XGetWindowAttributes()
#include <X11/Xutil.h>  // Required for: XDestroyImage(), XGetPixel(), XImage
#include <X11/extensions/XTest.h>  // Required for: XTestFakeKeyEvent(), XTestQueryExtension()
#include <signal.h>  // Required for: kill(), SIGTERM, SIGKILL
#include <sys/prctl.h>  // Required for: prctl(), PR_SET_PDEATHSIG
#include <sys/wait.h>  // Required for: waitpid()
#include <unistd.h>  // Required for: fork(), execlp(), _exit(), pipe()

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace testing_support {
namespace {

// Xlib's default handler ends the whole test process on an error such as a window that closed
// while it was being looked at; the test's own checks report what went wrong instead.
int IgnoreXError(Display*, XErrorEvent*) { return 0; }

// The shell's own lookup is asked, and its exit status is the answer.
bool OnPath(const std::string& program) {
  return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

}  // namespace

int XServer::FirstDisplayToTry() { return FirstDisplay + static_cast<int>(getpid() % DisplaySpread); }

std::unique_ptr<XServer> XServer::Start(int width, int height, std::string& why, int firstDisplay) {
  for (const char* program : {"Xvfb", "xdotool"}) {
    if (!OnPath(program)) {
      why = std::string(program) + " is not installed";
      return nullptr;
    }
  }
  const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
  // Xvfb given a display number takes that one or exits at once when another server holds it; with
  // -displayfd it writes the number back only once it accepts connections. A taken number is
  // passed over for the next.
  for (int attempt = 0; attempt < DisplayAttempts; ++attempt) {
    const int display = FirstDisplay + (firstDisplay - FirstDisplay + attempt) % DisplaySpread;
    int ends[2];
    if (pipe(ends) != 0) {
      why = "pipe failed";
      return nullptr;
    }
    std::unique_ptr<XServer> server(new XServer());
    server->pid_ = fork();
    if (server->pid_ == 0) {
      prctl(PR_SET_PDEATHSIG, SIGKILL);  // No server outlives a test that died.
      close(ends[0]);
      const std::string name = ":" + std::to_string(display);
      const std::string fd = std::to_string(ends[1]);
      std::freopen("/dev/null", "w", stderr);
      execlp("Xvfb", "Xvfb", name.c_str(), "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten",
             "tcp", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(ends[1]);
    std::string number;
    char c;
    while (read(ends[0], &c, 1) == 1 && c != '\n') number += c;
    close(ends[0]);
    if (number.empty()) {  // The server exited: the display is taken (or Xvfb cannot start at all).
      waitpid(server->pid_, nullptr, 0);
      server->pid_ = -1;
      continue;
    }
    server->name_ = ":" + number;
    XSetErrorHandler(IgnoreXError);
    server->display_ = XOpenDisplay(server->name_.c_str());
    if (!server->display_) {
      why = "cannot connect to Xvfb at " + server->name_;
      return nullptr;
    }
    return server;
  }
  why = "Xvfb did not start on :" + std::to_string(firstDisplay) + " nor on the " + std::to_string(DisplayAttempts - 1) +
        " displays after it (run Xvfb :" + std::to_string(firstDisplay) + " to see why)";
  return nullptr;
}

// The window manager goes first, while its server still runs, then the connection, then the
// server. The checks for a positive pid matter: kill with -1, the value left by a failed fork,
// would signal every process it may reach. Each waitpid keeps the child from staying behind as a
// zombie.
XServer::~XServer() {
  if (windowManager_ > 0) {
    kill(windowManager_, SIGTERM);
    waitpid(windowManager_, nullptr, 0);
  }
  if (display_) XCloseDisplay(display_);
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
}

// The arguments pass through a shell, so callers quote what needs it. Errors are discarded, and a
// failed command shows up as empty output.
std::string XServer::Run(const std::string& xdotoolArguments) {
  const std::string command = "DISPLAY=" + name_ + " xdotool " + xdotoolArguments + " 2>/dev/null";
  std::string output;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
    pclose(pipe);
  }
  return output;
}

std::optional<unsigned long> XServer::FindWindow(const std::string& titlePattern, double timeoutSeconds) {
  return Find("--name '" + titlePattern + "'", timeoutSeconds);
}

std::optional<unsigned long> XServer::FindWindowOfClass(const std::string& className, double timeoutSeconds) {
  return Find("--class '" + className + "'", timeoutSeconds);
}

std::optional<unsigned long> XServer::Find(const std::string& criterion, double timeoutSeconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
  while (std::chrono::steady_clock::now() < deadline) {
    const std::string found = Run("search --onlyvisible " + criterion);
    if (!found.empty()) return std::stoul(found);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return std::nullopt;
}

std::string XServer::Title(unsigned long window) {
  std::string title = Run("getwindowname " + std::to_string(window));
  while (!title.empty() && title.back() == '\n') title.pop_back();
  return title;
}

WindowArea XServer::Area(unsigned long window) {
  XWindowAttributes attributes{};
  XGetWindowAttributes(display_, window, &attributes);
  int x = 0, y = 0;
  Window child = 0;
  // The window's own x and y are relative to its parent, which may be a window manager's frame, so
  // its corner is translated to root coordinates.
  XTranslateCoordinates(display_, window, DefaultRootWindow(display_), 0, 0, &x, &y, &child);
  return {x, y, attributes.width, attributes.height};
}

std::vector<platform::Rgb> XServer::Capture(const WindowArea& area) {
  std::vector<platform::Rgb> pixels;
  XImage* image = XGetImage(display_, DefaultRootWindow(display_), area.x, area.y,
                            static_cast<unsigned>(area.width), static_cast<unsigned>(area.height), AllPlanes, ZPixmap);
  if (!image) return pixels;
  pixels.reserve(static_cast<std::size_t>(area.width) * area.height);
  if (image->bits_per_pixel == 32 && image->red_mask == 0xFF0000 && image->green_mask == 0xFF00 &&
      image->blue_mask == 0xFF && image->byte_order == LSBFirst) {
    // Xvfb's usual format, read straight from the image: a bench takes many shots a second.
    for (int y = 0; y < area.height; ++y) {
      const auto* row = reinterpret_cast<const std::uint8_t*>(image->data + static_cast<std::ptrdiff_t>(y) * image->bytes_per_line);
      for (int x = 0; x < area.width; ++x) pixels.push_back({row[4 * x + 2], row[4 * x + 1], row[4 * x]});
    }
    XDestroyImage(image);
    return pixels;
  }
  for (int y = 0; y < area.height; ++y) {
    for (int x = 0; x < area.width; ++x) {
      const unsigned long value = XGetPixel(image, x, y);
      pixels.push_back({static_cast<std::uint8_t>((value >> 16) & 0xFF), static_cast<std::uint8_t>((value >> 8) & 0xFF),
                        static_cast<std::uint8_t>(value & 0xFF)});
    }
  }
  XDestroyImage(image);
  return pixels;
}

std::string XServer::MismatchWithPicture(unsigned long window, const std::vector<std::uint8_t>& indices, int factor) {
  const WindowArea area = Area(window);
  if (area.width != 800 * factor || area.height != 600 * factor) {
    return "window is " + std::to_string(area.width) + "x" + std::to_string(area.height);
  }
  const platform::Palette& palette = platform::DefaultPalette();
  std::size_t mismatches = 0;
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::vector<platform::Rgb> shown = Capture(area);
    mismatches = 0;
    for (int y = 0; y < area.height; ++y) {
      for (int x = 0; x < area.width; ++x) {
        const platform::Rgb want = palette[indices[static_cast<std::size_t>(y / factor) * 800 + x / factor]];
        if (shown[static_cast<std::size_t>(y) * area.width + x] != want) ++mismatches;
      }
    }
    if (mismatches == 0) return {};
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return std::to_string(mismatches) + " pixels differ from the snapshot";
}

bool XServer::Type(unsigned long window, const std::string& keys) {
  const std::string id = std::to_string(window);
  // The keys go to whichever window has the focus, so the focus change must be complete before
  // they are sent.
  Run("windowfocus --sync " + id);
  const std::string command = "DISPLAY=" + name_ + " xdotool key --delay 30 " + keys + " 2>/dev/null";
  return std::system(command.c_str()) == 0;
}

bool XServer::Press(const std::string& keyName, bool control) {
  int event = 0, error = 0, major = 0, minor = 0;
  if (!XTestQueryExtension(display_, &event, &error, &major, &minor)) return false;
  const KeyCode key = XKeysymToKeycode(display_, XStringToKeysym(keyName.c_str()));
  const KeyCode ctrl = XKeysymToKeycode(display_, XK_Control_L);
  if (key == 0) return false;
  if (control) XTestFakeKeyEvent(display_, ctrl, True, CurrentTime);
  XTestFakeKeyEvent(display_, key, True, CurrentTime);
  XTestFakeKeyEvent(display_, key, False, CurrentTime);
  if (control) XTestFakeKeyEvent(display_, ctrl, False, CurrentTime);
  XSync(display_, False);
  return true;
}

void XServer::Resize(unsigned long window, int width, int height) {
  XResizeWindow(display_, window, static_cast<unsigned>(width), static_cast<unsigned>(height));
  XSync(display_, False);
}

// Sends a request that the program may act on or ignore; the window is not destroyed from here.
void XServer::RequestClose(unsigned long window) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display_, window, False, NoEventMask, &event);
  // No reply is awaited, so without the flush the event could sit in Xlib's buffer.
  XFlush(display_);
}

void XServer::Destroy(unsigned long window) {
  XDestroyWindow(display_, window);
  XSync(display_, False);
}

void XServer::Kill() {
  // Our own connection goes first: Xlib would end this process on finding it broken.
  if (display_) XCloseDisplay(display_);
  display_ = nullptr;
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  pid_ = -1;
}

bool XServer::StartWindowManager(std::string& why) {
  if (!OnPath("openbox")) {
    why = "openbox is not installed";
    return false;
  }
  windowManager_ = fork();
  if (windowManager_ == 0) {
    // Runs in the child, so the test process keeps its own DISPLAY.
    setenv("DISPLAY", name_.c_str(), 1);
    std::freopen("/dev/null", "w", stdout);
    std::freopen("/dev/null", "w", stderr);
    execlp("openbox", "openbox", "--sm-disable", static_cast<char*>(nullptr));
    _exit(127);
  }
  // A window manager announces itself on the root window once it has taken over.
  const Atom check = XInternAtom(display_, "_NET_SUPPORTING_WM_CHECK", False);
  // Waits about 5 s at most, 100 times 50 ms. Running out is not yet a failure, since the probe
  // below decides.
  for (int attempt = 0; attempt < 100; ++attempt) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* value = nullptr;
    XGetWindowProperty(display_, DefaultRootWindow(display_), check, 0, 1, False, XA_WINDOW, &type, &format, &count,
                       &after, &value);
    if (value) XFree(value);
    if (type == XA_WINDOW && count == 1) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  // It announces itself before it handles requests to map windows, and requests made while it
  // starts can be lost: a probe window is mapped again and again until it shows in its frame.
  const Window probe = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 10, 10, 0, 0, 0);
  bool managing = false;
  for (int attempt = 0; attempt < 100 && !managing; ++attempt) {
    // Asks again every fifth attempt, about every 250 ms, while the state is checked on each one.
    if (attempt % 5 == 0) XMapWindow(display_, probe);
    XWindowAttributes attributes{};
    XGetWindowAttributes(display_, probe, &attributes);
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int childCount = 0;
    XQueryTree(display_, probe, &root, &parent, &children, &childCount);
    if (children) XFree(children);
    managing = attributes.map_state == IsViewable && parent != root;  // Mapped inside its frame.
    if (!managing) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  XDestroyWindow(display_, probe);
  // Waits until the server has handled the probe's removal, so that later window searches do not
  // meet it.
  XSync(display_, False);
  if (!managing) why = "openbox did not start";
  return managing;
}

}  // namespace testing_support
