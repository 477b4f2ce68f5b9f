// Compiled to WebAssembly only. Every wait suspends the whole program with Asyncify: its stack is
// put aside, the browser runs (paints, delivers keys, fires timers), and the program goes on from
// the same place once the page resumes it.
#include "platform/display/web/web_display.h"

#include <emscripten.h>  // Required for: EMSCRIPTEN_KEEPALIVE

#include <array>
#include <chrono>
#include <deque>
#include <string>
#include <vector>

#include "platform/display/web/page_keys.h"

// The page's half, in web_display_library.js.
extern "C" {
void dromb_page_open();
void dromb_page_close();
void dromb_page_status(const char* text);
void dromb_page_present(const std::uint8_t* rgba, std::size_t bytes);  // Row by row, R G B A.
void dromb_page_sleep(int milliseconds, int forKey);  // Suspends until then or the page's input.
void dromb_page_yield();                              // Suspends until the browser has had a turn.
}

namespace platform {
namespace {

// Busy stretches (the speed set to max) still give the browser a turn this often, so that frames
// reach the screen and keys reach the program.
constexpr auto YieldPeriod = std::chrono::milliseconds(16);

// What the page has delivered and the program has not yet taken. The page fills it between the
// program's turns, so it outlives any one display.
std::deque<KeyAction>& PendingInput() {
  static std::deque<KeyAction> pending;
  return pending;
}

// The canvas's byte order, R G B A, as one little-endian word.
constexpr std::uint32_t PackRgba(Rgb c) {
  return 0xFF000000u | (std::uint32_t{c.b} << 16) | (std::uint32_t{c.g} << 8) | std::uint32_t{c.r};
}

class WebDisplay final : public Display {
 public:
  std::string_view Name() const override { return "web"; }
  bool RealTime() const override { return true; }

  bool Open(std::string&) override {
    pixels_.assign(static_cast<std::size_t>(ScreenWidth) * ScreenHeight, PackRgba({0, 0, 0}));
    open_ = true;
    dromb_page_open();
    return true;
  }

  void Close() override {
    if (!open_) return;
    open_ = false;
    dromb_page_close();
  }

  void ShowStatus(std::string_view status) override { dromb_page_status(std::string(status).c_str()); }

  void Present(const Surface& screen, const Palette& palette) override {
    std::array<std::uint32_t, 256> table;
    for (std::size_t i = 0; i < table.size(); ++i) table[i] = PackRgba(palette[i]);
    const std::uint8_t* in = screen.Data();
    for (std::size_t i = 0; i < screen.Size(); ++i) pixels_[i] = table[in[i]];
    dromb_page_present(reinterpret_cast<const std::uint8_t*>(pixels_.data()), pixels_.size() * sizeof(std::uint32_t));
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

  std::vector<std::uint32_t> pixels_;
  bool open_ = false;
  WallClock::time_point lastTurn_ = WallClock::now();
};

}  // namespace

std::unique_ptr<Display> MakeWebDisplay() { return std::make_unique<WebDisplay>(); }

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
