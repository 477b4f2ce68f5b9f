// Compiled to WebAssembly only. Every wait suspends the whole program with Asyncify: its stack is
// put aside, the browser runs (paints, delivers keys, fires timers), and the program goes on from
// the same place once the page resumes it.
#include "platform/display/web/web_front_end.h"

#include <emscripten.h>  // Required for: EMSCRIPTEN_KEEPALIVE

#include <chrono>
#include <deque>
#include <string>
#include <vector>

#include "platform/display/frame_pixels.h"
#include "platform/display/web/web_calls.h"
#include "platform/display/web/web_keys.h"

// The page's half, in web_front_end_library.js.
extern "C" {
void dromb_page_open();
void dromb_page_close();
void dromb_page_status(const char* text);
int dromb_page_draws_indices();  // 1: the page applies the palette itself (WebGL); 0: it wants R G B A.
// Rows [top, top + rows) changed: the screen's indices, the palette, and the R G B A pixels of the
// whole screen when the page wants them (nullptr otherwise). All three stay as they are until the
// next present or the close: the page reads them when it paints.
void dromb_page_present(const std::uint8_t* indices, const std::uint8_t* palette, const std::uint32_t* rgba, int top,
                        int rows);
void dromb_page_sleep(int milliseconds, int forKey);  // Suspends until then or the page's input.
void dromb_page_yield();                              // Suspends until the browser has had a turn.
}

namespace platform {
namespace {

// Busy stretches (the speed set to max) still give the browser a turn this often, so that frames
// reach the screen and keys reach the program.
constexpr auto YieldPeriod = std::chrono::milliseconds(16);

// What the page has delivered and the program has not yet taken. The page fills it between the
// program's turns, so it outlives any one front end.
std::deque<KeyAction>& PendingInput() {
  static std::deque<KeyAction> pending;
  return pending;
}

class WebFrontEnd final : public FrontEnd {
 public:
  std::string_view Name() const override { return "web"; }
  bool RealTime() const override { return true; }

  bool Open(std::string&) override {
    drawsIndices_ = dromb_page_draws_indices() != 0;
    pixels_.assign(drawsIndices_ ? 0 : static_cast<std::size_t>(ScreenWidth) * ScreenHeight, 0);
    open_ = true;
    dromb_page_open();
    return true;
  }

  void Close() override {  // The page takes its own copy of the last frame here.
    if (!open_) return;
    open_ = false;
    dromb_page_close();
  }

  void ShowStatus(std::string_view status) override { dromb_page_status(std::string(status).c_str()); }

  // Only the rows that the frame redraws cross to the page, and nothing when none did. The page
  // reads the frame's own screen and palette, which the platform keeps as they are until the next
  // present.
  void Present(const Frame& frame) override {
    const ScreenBox box = frame.Redrawn();
    if (box.Empty()) return;
    if (!drawsIndices_) ExpandFrame(frame.screen, frame.palette, pixels_, PixelOrder::Rgba);
    dromb_page_present(frame.screen.Data(), PaletteBytes(frame.palette), drawsIndices_ ? nullptr : pixels_.data(),
                       box.top, box.height);
  }

  void Poll(InputSink& sink) override {
    Deliver(sink);
    if (WallClock::now() - lastTurn_ < YieldPeriod) return;
    dromb_page_yield();
    lastTurn_ = WallClock::now();
    Deliver(sink);
  }

  void WaitUntil(InputSink& sink, WallClock::time_point deadline) override { Wait(sink, deadline, false); }
  void WaitForKey(InputSink& sink, WallClock::time_point deadline) override { Wait(sink, deadline, true); }

 private:
  static bool Deliver(InputSink& sink) {
    std::deque<KeyAction>& pending = PendingInput();
    const bool any = !pending.empty();
    while (!pending.empty()) {
      DeliverKeyAction(pending.front(), sink);
      pending.pop_front();
    }
    return any;
  }

  void Wait(InputSink& sink, WallClock::time_point deadline, bool forKey) {
    for (;;) {
      if (Deliver(sink)) return;
      const auto now = WallClock::now();
      if (now >= deadline) return;
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - now);
      dromb_page_sleep(static_cast<int>(left.count()), forKey ? 1 : 0);
      lastTurn_ = WallClock::now();
    }
  }

  bool drawsIndices_ = false;
  std::vector<std::uint32_t> pixels_;  // R G B A, when the page draws those.
  bool open_ = false;
  WallClock::time_point lastTurn_ = WallClock::now();
};

}  // namespace

std::unique_ptr<FrontEnd> MakeWebFrontEnd() { return std::make_unique<WebFrontEnd>(); }

}  // namespace platform

// Called by the page between the program's turns.
extern "C" {

// A keydown, with the page_modifier bits. The answer's bits: 1, the key is ours (the page
// prevents the browser's own action); 2, the page toggles fullscreen; 4, input was queued and the
// page wakes the program.
EMSCRIPTEN_KEEPALIVE int dromb_key_down(const char* code, const char* key, int modifiers, int repeat) {
  const platform::PageKeyOutcome outcome = platform::TranslatePageKeyDown(code, key, modifiers, repeat != 0);
  for (const platform::KeyAction& action : outcome.deliver) platform::PendingInput().push_back(action);
  return (outcome.taken ? 1 : 0) | (outcome.toggleFullscreen ? 2 : 0) | (outcome.deliver.empty() ? 0 : 4);
}

// The page's Break button; the page wakes the program.
EMSCRIPTEN_KEEPALIVE void dromb_break() {
  platform::PendingInput().push_back({platform::KeyAction::Kind::Break, {}});
}

}  // extern "C"
