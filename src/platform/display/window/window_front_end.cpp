// SDL2 keeps the window and the events; a presenter, GPU or window surface, shows the frames.
#include "platform/display/window/window_front_end.h"

#include <SDL.h>  // Required for: SDL_CreateWindow(), SDL_WaitEventTimeout()

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/quit_signals.h"
#include "platform/display/window/gpu_presenter.h"
#include "platform/display/window/picture_placement.h"
#include "platform/display/window/render_path.h"
#include "platform/display/window/surface_presenter.h"
#include "platform/display/window/window_keys.h"
#include "platform/display/window/window_manager.h"

namespace platform {
namespace {

constexpr std::string_view ProgramName = "dromb-demo";
// Without a desktop SDL would fall back to drivers that show nothing; say so instead. A user's
// own SDL_VIDEODRIVER is left alone.
bool ChooseVideoDriver(std::string& reason) {
#if defined(__linux__)
  if (SDL_getenv("SDL_VIDEODRIVER")) return true;
  const auto set = [](const char* name) {
    const char* value = SDL_getenv(name);
    return value && *value;
  };
  if (set("WAYLAND_DISPLAY")) return true;
  if (set("DISPLAY")) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");  // Skips probing Wayland, which only complains.
    return true;
  }
  reason = "cannot open a window: no desktop display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
  return false;
#else
  (void)reason;
  return true;
#endif
}

class WindowFrontEnd final : public FrontEnd {
 public:
  explicit WindowFrontEnd(const Settings& settings)
      : scale_(settings.scale),
        renderer_(settings.renderer),
        windowFactor_(settings.windowFactor),
        fullscreen_(settings.fullscreen) {}
  ~WindowFrontEnd() override { Close(); }

  std::string_view Name() const override { return "window"; }
  bool RealTime() const override { return true; }

  bool Open(std::string& reason) override;
  void Close() override;
  void ShowStatus(std::string_view status) override;
  void Present(const Frame& frame) override;
  void Poll(InputSink& sink) override;
  void WaitUntil(InputSink& sink, WallClock::time_point deadline) override;

 private:
  bool Fail(std::string& reason, std::string_view what);
  bool MayUseGpu() const;  // Will the presenter be a GPU renderer, or at least try one?
  std::unique_ptr<Presenter> OpenPresenter(std::string& reason);
  void SetFullscreen(bool on);
  bool Handle(const SDL_Event& event, InputSink& sink);  // True when input was delivered.
  bool HandleKeyDown(const SDL_KeyboardEvent& event, InputSink& sink);

  ScaleChoice scale_;
  RendererChoice renderer_;
  int windowFactor_;  // Asked-for first size as a multiple of 800x600; 0 picks what fits.
  bool fullscreen_;
  bool videoStarted_ = false;
  SDL_Window* window_ = nullptr;
  std::unique_ptr<Presenter> presenter_;
  SDL_Rect windowed_{};          // Where the window was before we made it fill the screen ourselves.
  bool ownFullscreen_ = false;  // Fullscreen done by resizing, for want of a window manager.
  std::optional<QuitSignals> signals_;
  WindowKeyboard keyboard_;
};

bool WindowFrontEnd::Fail(std::string& reason, std::string_view what) {
  reason = "cannot open a window: " + std::string(what) + ": " + SDL_GetError();
  Close();
  return false;
}

// A GPU renderer where the machine has one; the window surface where the only renderer would
// rasterise on the CPU, which shows the same frame at a fraction of the cost. The quick look for
// a GPU device comes first, so that a machine without one never loads GL at all.
bool WindowFrontEnd::MayUseGpu() const {
  return renderer_ == RendererChoice::Gpu || (renderer_ == RendererChoice::Auto && !NoHardwareRenderer());
}

std::unique_ptr<Presenter> WindowFrontEnd::OpenPresenter(std::string& reason) {
  const auto surface = [this] { return std::make_unique<SurfacePresenter>(window_, scale_); };
  if (!MayUseGpu()) return surface();
  std::unique_ptr<GpuPresenter> gpu = GpuPresenter::Create(window_, scale_, reason);
  if (renderer_ == RendererChoice::Gpu) return gpu;
  if (!gpu || gpu->Software()) return surface();
  return gpu;
}

bool WindowFrontEnd::Open(std::string& reason) {
  // Our own handlers turn SIGINT and SIGTERM into a quit, as on every front end; from the start,
  // since the window shows before a GL renderer is ready, and a signal may come meanwhile. A
  // signal also wakes the event wait, which can sleep until its deadline.
  signals_.emplace();
  signals_->CallOnArrival([] {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
  });
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  // The window surface is ours to fill: SDL must not put a renderer of its own behind it.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // On Windows, a window that does not say it knows the display's scale is stretched by the
  // system, blurring every pixel; it is placed and scaled in the display's own pixels instead.
  SDL_SetHint(SDL_HINT_WINDOWS_DPI_AWARENESS, "permonitorv2");
  if (!ChooseVideoDriver(reason)) {
    Close();
    return false;
  }
  // Before SDL starts: it keeps the handler it finds, passes errors on to it and puts it back
  // as it closes the display, when the last replies arrive.
  TolerateWindowSystemErrors();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    reason = std::string("cannot open a window: ") + SDL_GetError();
    Close();
    return false;
  }
  videoStarted_ = true;
  const std::string_view driver = SDL_GetCurrentVideoDriver();
  if (driver == "offscreen" || driver == "dummy") {
    reason = "cannot open a window: no desktop display (only SDL's " + std::string(driver) + " video driver)";
    Close();
    return false;
  }

  SDL_Rect desktop{0, 0, ScreenWidth, ScreenHeight};
  SDL_GetDisplayUsableBounds(0, &desktop);
  int width = 0, height = 0;
  InitialWindowSize(desktop.w, desktop.h, width, height);
  if (windowFactor_ > 0) {
    width = ScreenWidth * windowFactor_;
    height = ScreenHeight * windowFactor_;
  }
  // Fullscreen from the start goes through the same toggle as Alt+Enter, before the window shows.
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | (fullscreen_ ? SDL_WINDOW_HIDDEN : 0);
  // A window for a GL renderer is made for GL at once: SDL would otherwise destroy it and make
  // another when the renderer comes, which costs time and shows a window that vanishes.
  if (MayUseGpu()) flags |= SDL_WINDOW_OPENGL;
  window_ = SDL_CreateWindow(std::string(ProgramName).c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             width, height, flags);
  if (!window_) return Fail(reason, "window");
  SDL_SetWindowMinimumSize(window_, ScreenWidth / 4, ScreenHeight / 4);

  std::string why;
  presenter_ = OpenPresenter(why);
  if (!presenter_) {
    reason = "cannot open a window: " + why;
    Close();
    return false;
  }
  if (fullscreen_) {
    SetFullscreen(true);
    SDL_ShowWindow(window_);
  }

  // Another client may destroy the window, and the X server may go away: either ends the program
  // as closing the window does.
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
  SurviveLostConnection(window_);
  SDL_StartTextInput();
  presenter_->Redraw();
  return true;
}

void WindowFrontEnd::Close() {
  signals_.reset();
  if (WindowSystemLost()) {
    // Nothing is left to put back, and a call that reached a connection of SDL's own that has
    // not noticed the loss yet would end the process there and then.
    presenter_.release();
    window_ = nullptr;
    videoStarted_ = false;
    return;
  }
  presenter_.reset();
  if (videoStarted_) SDL_StopTextInput();
  if (window_) SDL_DestroyWindow(window_);
  window_ = nullptr;
  ownFullscreen_ = false;
  if (videoStarted_) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_Quit();
    videoStarted_ = false;
  }
}

void WindowFrontEnd::ShowStatus(std::string_view status) {
  if (!window_) return;
  std::string title(ProgramName);
  if (!status.empty()) title += " - " + std::string(status);
  SDL_SetWindowTitle(window_, title.c_str());
}

void WindowFrontEnd::Present(const Frame& frame) {
  if (presenter_) presenter_->Show(frame);
}

// With a window manager, fullscreen is its job. Without one, a fullscreen request reaches nobody
// while SDL already draws at the screen's size, so the window is moved and sized to cover the
// screen itself, and put back afterwards.
void WindowFrontEnd::SetFullscreen(bool on) {
  if (!on && ownFullscreen_) {
    ownFullscreen_ = false;
    SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
    SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
    return;
  }
  if (on && !HasWindowManager(window_)) {
    SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
    SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
    SDL_Rect screen{};
    if (SDL_GetDisplayBounds(std::max(SDL_GetWindowDisplayIndex(window_), 0), &screen) != 0) return;
    ownFullscreen_ = true;
    SDL_SetWindowPosition(window_, screen.x, screen.y);
    SDL_SetWindowSize(window_, screen.w, screen.h);
    SDL_RaiseWindow(window_);
    return;
  }
  SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

bool WindowFrontEnd::HandleKeyDown(const SDL_KeyboardEvent& event, InputSink& sink) {
  const KeyAction action = keyboard_.KeyDown(event.keysym.sym, event.keysym.mod);
  const bool platformKey = action.kind == KeyAction::Kind::Command || action.kind == KeyAction::Kind::ToggleFullscreen;
  if (platformKey && event.repeat) return false;  // A held platform key acts once.
  if (action.kind == KeyAction::Kind::ToggleFullscreen) {
    fullscreen_ = !fullscreen_;
    SetFullscreen(fullscreen_);
    return false;
  }
  return DeliverKeyAction(action, sink);
}

bool WindowFrontEnd::Handle(const SDL_Event& event, InputSink& sink) {
  switch (event.type) {
    case SDL_QUIT: sink.DeliverQuit(); return true;
    case SDL_SYSWMEVENT:
      if (!WindowDestroyed(*event.syswm.msg, window_)) return false;
      sink.DeliverQuit();
      return true;
    case SDL_KEYDOWN: return HandleKeyDown(event.key, sink);
    case SDL_TEXTINPUT: {
      const std::vector<Keystroke> keys = keyboard_.Text(event.text.text);
      for (const Keystroke& key : keys) sink.DeliverKey(key);
      return !keys.empty();
    }
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
        sink.DeliverQuit();
        return true;
      }
      if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || event.window.event == SDL_WINDOWEVENT_EXPOSED) {
        presenter_->Redraw();
      }
      return false;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET: presenter_->Redraw(); return false;
    default: return false;
  }
}

void WindowFrontEnd::Poll(InputSink& sink) {
  if ((signals_ && signals_->Pending()) || WindowSystemLost()) sink.DeliverQuit();
  SDL_Event event;
  while (SDL_PollEvent(&event)) Handle(event, sink);
}

void WindowFrontEnd::WaitUntil(InputSink& sink, WallClock::time_point deadline) {
  for (;;) {
    if ((signals_ && signals_->Pending()) || WindowSystemLost()) {
      sink.DeliverQuit();
      return;
    }
    const auto now = WallClock::now();
    if (now >= deadline) {
      Poll(sink);
      return;
    }
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - now);
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, static_cast<int>(left.count()))) {
      bool delivered = Handle(event, sink);
      while (SDL_PollEvent(&event)) delivered = Handle(event, sink) || delivered;
      if (delivered) return;
    }
  }
}

}  // namespace

std::unique_ptr<FrontEnd> MakeWindowFrontEnd(const Settings& settings) {
  return std::make_unique<WindowFrontEnd>(settings);
}

}  // namespace platform
