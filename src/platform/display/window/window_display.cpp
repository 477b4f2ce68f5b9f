// SDL2 keeps the window, the renderer and the events; the picture is streamed to one texture.
#include "platform/display/window/window_display.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/frame_pixels.h"
#include "platform/display/quit_signals.h"
#include "platform/display/window/picture_placement.h"
#include "platform/display/window/window_keys.h"

namespace platform {
namespace {

// Shows the emulated screen in a resizable SDL window and turns SDL events into input. Open builds
// the window, renderer and frame texture in turn, and Close undoes as much of that as was done.
// Present expands a screen into pixels_, uploads it to frame_ and calls Redraw, which places the
// texture in the window; resize and expose events call Redraw alone, so the last picture returns
// without a new Present. Poll and WaitUntil both pass events through Handle, whose result tells
// WaitUntil whether to stop before its deadline.
constexpr std::string_view ProgramName = "dromb-demo";
// Without a desktop SDL would fall back to drivers that show nothing; say so instead. A user's
// own SDL_VIDEODRIVER is left alone.
bool ChooseVideoDriver(std::string& reason) {
#if defined(__linux__)
  // Presence alone counts here, even with an empty value, while the two display variables below
  // must be non-empty.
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

class WindowDisplay final : public Display {
 public:
  explicit WindowDisplay(const Settings& settings)
      : scale_(settings.scale), windowFactor_(settings.windowFactor), fullscreen_(settings.fullscreen) {}
  ~WindowDisplay() override { Close(); }

  std::string_view Name() const override { return "window"; }
  bool RealTime() const override { return true; }

  bool Open(std::string& reason) override;
  void Close() override;
  void ShowStatus(std::string_view status) override;
  void Present(const Surface& screen, const Palette& palette) override;
  void Poll(InputSink& sink) override;
  void WaitUntil(InputSink& sink, WallClock::time_point deadline) override;

 private:
  bool Fail(std::string& reason, std::string_view what);
  void Redraw();
  bool Handle(const SDL_Event& event, InputSink& sink);  // True when input was delivered.
  bool HandleKeyDown(const SDL_KeyboardEvent& event, InputSink& sink);
  SDL_Texture* Upscaled(int factor);

  ScaleChoice scale_;
  int windowFactor_;  // Asked-for first size as a multiple of 800x600; 0 picks what fits.
  bool fullscreen_;
  bool videoStarted_ = false;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* frame_ = nullptr;
  SDL_Texture* upscaled_ = nullptr;
  // The factor upscaled_ was made for, or 0 when there is no such texture.
  int upscaledFactor_ = 0;
  std::vector<std::uint32_t> pixels_;
  std::optional<QuitSignals> signals_;
  bool textSuppressed_ = false;  // The last key press was taken whole; drop the text it makes.
};

// The SDL error is read before Close, whose own SDL calls could replace it.
bool WindowDisplay::Fail(std::string& reason, std::string_view what) {
  reason = "cannot open a window: " + std::string(what) + ": " + SDL_GetError();
  Close();
  return false;
}

bool WindowDisplay::Open(std::string& reason) {
  // Our own handlers turn SIGINT and SIGTERM into a quit, as on every front end.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  if (!ChooseVideoDriver(reason)) return false;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    reason = std::string("cannot open a window: ") + SDL_GetError();
    return false;
  }
  // Set before the driver check, because Close shuts SDL down only when this is true.
  videoStarted_ = true;
  const std::string_view driver = SDL_GetCurrentVideoDriver();
  if (driver == "offscreen" || driver == "dummy") {
    reason = "cannot open a window: no desktop display (only SDL's " + std::string(driver) + " video driver)";
    Close();
    return false;
  }

  // The screen's own size stays in place if SDL cannot report the usable desktop area.
  SDL_Rect desktop{0, 0, ScreenWidth, ScreenHeight};
  SDL_GetDisplayUsableBounds(0, &desktop);
  int width = 0, height = 0;
  InitialWindowSize(desktop.w, desktop.h, width, height);
  if (windowFactor_ > 0) {
    width = ScreenWidth * windowFactor_;
    height = ScreenHeight * windowFactor_;
  }
  // With high DPI allowed, the drawable area can have more pixels than the window's nominal size,
  // which is why Redraw asks the renderer for its output size and not the window.
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (fullscreen_) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_ = SDL_CreateWindow(std::string(ProgramName).c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             width, height, flags);
  if (!window_) return Fail(reason, "window");
  SDL_SetWindowMinimumSize(window_, ScreenWidth / 4, ScreenHeight / 4);

  // Both attempts ask for target textures, because Upscaled draws into one.
  renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
  if (!renderer_) return Fail(reason, "renderer");
  frame_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, ScreenWidth,
                             ScreenHeight);
  if (!frame_) return Fail(reason, "texture");
  SDL_SetTextureScaleMode(frame_, SDL_ScaleModeNearest);
  pixels_.assign(static_cast<std::size_t>(ScreenWidth) * ScreenHeight, 0);

  // A signal also wakes the event wait, which can sleep until its deadline.
  signals_.emplace();
  signals_->CallOnArrival([] {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
  });
  SDL_StartTextInput();
  Redraw();
  return true;
}

// Works from any stage of a partly finished Open, and a repeated call, such as the destructor's
// after Fail, finds only null pointers and a false videoStarted_. The signal hook goes first, as
// its callback pushes SDL events; textures go before the renderer that owns them, and the renderer
// before its window.
void WindowDisplay::Close() {
  signals_.reset();
  if (upscaled_) SDL_DestroyTexture(upscaled_);
  if (frame_) SDL_DestroyTexture(frame_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  upscaled_ = nullptr;
  upscaledFactor_ = 0;
  frame_ = nullptr;
  renderer_ = nullptr;
  window_ = nullptr;
  if (videoStarted_) {
    SDL_StopTextInput();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_Quit();
    videoStarted_ = false;
  }
}

void WindowDisplay::ShowStatus(std::string_view status) {
  if (!window_) return;
  std::string title(ProgramName);
  if (!status.empty()) title += " - " + std::string(status);
  SDL_SetWindowTitle(window_, title.c_str());
}

void WindowDisplay::Present(const Surface& screen, const Palette& palette) {
  if (!frame_) return;
  ExpandFrame(screen, palette, pixels_);
  // SDL takes the row pitch in bytes: 800 pixels of 4 bytes make 3200.
  SDL_UpdateTexture(frame_, nullptr, pixels_.data(), ScreenWidth * static_cast<int>(sizeof(std::uint32_t)));
  Redraw();
}

// Keeps one texture and remakes it only when the factor changes: factor 2 gives 1600x1200. If
// creation fails it returns null and leaves the factor at 0, so the next call tries again. The
// caller must fill the texture, since a new one holds no picture.
SDL_Texture* WindowDisplay::Upscaled(int factor) {
  if (upscaled_ && upscaledFactor_ == factor) return upscaled_;
  if (upscaled_) SDL_DestroyTexture(upscaled_);
  upscaled_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET, ScreenWidth * factor,
                                ScreenHeight * factor);
  upscaledFactor_ = upscaled_ ? factor : 0;
  if (upscaled_) SDL_SetTextureScaleMode(upscaled_, SDL_ScaleModeLinear);
  return upscaled_;
}

void WindowDisplay::Redraw() {
  int width = 0, height = 0;
  SDL_GetRendererOutputSize(renderer_, &width, &height);
  const PicturePlacement layout = PlacePicture(width, height, scale_);
  const SDL_Rect place{layout.x, layout.y, layout.width, layout.height};

  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_Texture* source = frame_;
  // Smooth scaling takes two steps: frame_ is enlarged by a whole factor with nearest sampling,
  // then that result is fitted to the place with linear sampling, so only the block edges blur.
  // Without an enlarged texture, frame_ is sampled linearly in one step.
  if (layout.smooth) {
    SDL_Texture* upscaled = layout.upscale > 1 ? Upscaled(layout.upscale) : nullptr;
    if (upscaled && SDL_SetRenderTarget(renderer_, upscaled) == 0) {
      SDL_RenderCopy(renderer_, frame_, nullptr, nullptr);
      // Drawing must return to the window before the final copy, or the copy would go into the
      // texture it reads from.
      SDL_SetRenderTarget(renderer_, nullptr);
      source = upscaled;
    } else {
      SDL_SetTextureScaleMode(frame_, SDL_ScaleModeLinear);  // Only smaller than 1x: smooth it down.
    }
  }
  SDL_RenderCopy(renderer_, source, nullptr, &place);
  // The enlarging step and unsmoothed copies of the next Redraw rely on frame_ being back at
  // nearest sampling.
  SDL_SetTextureScaleMode(frame_, SDL_ScaleModeNearest);
  SDL_RenderPresent(renderer_);
}

// textSuppressed_ is set before any return, so the text event that follows a command key is
// dropped even when the press is an ignored repeat. Toggling fullscreen returns false because the
// sink received nothing; the size change arrives later as a window event.
bool WindowDisplay::HandleKeyDown(const SDL_KeyboardEvent& event, InputSink& sink) {
  const KeyAction action = TranslateKeyDown(event.keysym.sym, event.keysym.mod);
  textSuppressed_ = action.kind != KeyAction::Kind::Text;
  const bool platformKey = action.kind == KeyAction::Kind::Command || action.kind == KeyAction::Kind::ToggleFullscreen;
  if (platformKey && event.repeat) return false;  // A held platform key acts once.
  if (action.kind == KeyAction::Kind::ToggleFullscreen) {
    fullscreen_ = !fullscreen_;
    SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    return false;
  }
  return DeliverKeyAction(action, sink);
}

bool WindowDisplay::Handle(const SDL_Event& event, InputSink& sink) {
  switch (event.type) {
    case SDL_QUIT: sink.DeliverQuit(); return true;
    case SDL_KEYDOWN: return HandleKeyDown(event.key, sink);
    case SDL_TEXTINPUT: {
      if (textSuppressed_) return false;
      // One text event can make several keys, or none, in which case a wait goes on.
      const std::vector<Keystroke> keys = TranslateText(event.text.text);
      for (const Keystroke& key : keys) sink.DeliverKey(key);
      return !keys.empty();
    }
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
        sink.DeliverQuit();
        return true;
      }
      if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || event.window.event == SDL_WINDOWEVENT_EXPOSED) {
        Redraw();
      }
      return false;
    // Lost contents of the enlarged texture need no special care, as Redraw fills it from frame_
    // again whenever it uses it.
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET: Redraw(); return false;
    default: return false;
  }
}

void WindowDisplay::Poll(InputSink& sink) {
  if (signals_ && signals_->Pending()) sink.DeliverQuit();
  SDL_Event event;
  while (SDL_PollEvent(&event)) Handle(event, sink);
}

void WindowDisplay::WaitUntil(InputSink& sink, WallClock::time_point deadline) {
  for (;;) {
    if (signals_ && signals_->Pending()) {
      sink.DeliverQuit();
      return;
    }
    const auto now = WallClock::now();
    // Even a deadline already past gets one Poll, so a caller running late still handles its
    // waiting events.
    if (now >= deadline) {
      Poll(sink);
      return;
    }
    // Rounded up, so that 0.4 ms left waits 1 ms; rounding down would give a timeout of 0 and spin
    // until the deadline.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - now);
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, static_cast<int>(left.count()))) {
      // Handle stands first in the loop's "or", so every queued event is handled even after one
      // has delivered input; the other order would skip the call and lose events.
      bool delivered = Handle(event, sink);
      while (SDL_PollEvent(&event)) delivered = Handle(event, sink) || delivered;
      // Events that only redraw or change the window do not end the wait: the loop works out the
      // time left afresh and sleeps again.
      if (delivered) return;
    }
  }
}

}  // namespace

// Construction only copies settings; SDL is first touched in Open, so a failure there can be
// reported through its reason.
std::unique_ptr<Display> MakeWindowDisplay(const Settings& settings) {
  return std::make_unique<WindowDisplay>(settings);
}

}  // namespace platform
