// A private X server (Xvfb) for tests of the window: real key events through xdotool, real
// screenshots through Xlib.
#pragma once

#include <sys/types.h>  // Required for: pid_t

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/raster/palette.h"

typedef struct _XDisplay Display;

namespace testing_support {

struct WindowArea {
  int x = 0, y = 0, width = 0, height = 0;  // On the root window.
};

class XServer {
 public:
  // Displays below this are left to people and to tools that take a fixed number (:0, :1, :99).
  static constexpr int FirstDisplay = 100;
  static constexpr int DisplaySpread = 900;    // Displays from FirstDisplay up to FirstDisplay + 899.
  static constexpr int DisplayAttempts = 64;   // Taken displays passed over before giving up.
  // Where this process starts looking: spread by process id, so that test runs side by side
  // rarely try the same display first.
  static int FirstDisplayToTry();

  // A server on the first free display from `firstDisplay` on; null, with the reason, when Xvfb
  // or xdotool is missing or no server starts.
  static std::unique_ptr<XServer> Start(int width, int height, std::string& why,
                                        int firstDisplay = FirstDisplayToTry());
  ~XServer();
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;

  const std::string& Name() const { return name_; }  // For DISPLAY.

  std::optional<unsigned long> FindWindow(const std::string& titlePattern, double timeoutSeconds);
  // The same by the window's class, for a program whose title xdotool cannot read (Konsole's).
  std::optional<unsigned long> FindWindowOfClass(const std::string& className, double timeoutSeconds);
  std::string Title(unsigned long window);
  WindowArea Area(unsigned long window);
  std::vector<platform::Rgb> Capture(const WindowArea& area);  // Row by row.
  // Waits up to ten seconds until every pixel of the window shows the palette colour of the
  // index picture (800x600 indices, row by row) scaled by a whole factor. Empty when it does;
  // otherwise what differs ("window is 800x584", "1200 pixels differ from the snapshot").
  std::string MismatchWithPicture(unsigned long window, const std::vector<std::uint8_t>& indices, int factor);
  // Focuses the window and types keys as xdotool names them ("b", "ctrl+Pause").
  bool Type(unsigned long window, const std::string& keys);
  // Presses and releases one key, named as X names it ("x", "q"), with Control held when asked,
  // through the XTest extension in this process: the key is on its way when this returns, so a
  // bench can time what follows from here. The window must have the focus (Type gives it).
  bool Press(const std::string& keyName, bool control = false);
  void RequestClose(unsigned long window);  // As a window manager's close button does.
  void Resize(unsigned long window, int width, int height);  // As a user dragging its corner would.
  void Destroy(unsigned long window);       // As another client may: xdotool windowclose.
  void Kill();  // The server dies, as at a crash or the end of a session; the object is left inert.
  // Starts openbox on the server and waits until it manages windows; false, with why, if it cannot.
  bool StartWindowManager(std::string& why);

 private:
  XServer() = default;
  std::string Run(const std::string& xdotoolArguments);  // xdotool's output.
  std::optional<unsigned long> Find(const std::string& criterion, double timeoutSeconds);

  pid_t pid_ = -1;
  pid_t windowManager_ = -1;
  std::string name_;
  ::Display* display_ = nullptr;
};

}  // namespace testing_support
