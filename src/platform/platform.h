// The platform behind the API: screen, drawing state, keyboard, clock, script, trace, display.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock/virtual_clock.h"
#include "platform/display/display.h"
#include "platform/driver/driver_file.h"
#include "platform/keyboard/key_buffer.h"
#include "platform/random/generator.h"
#include "platform/raster/drawing_state.h"
#include "platform/raster/surface.h"
#include "platform/script/script_player.h"
#include "platform/settings/settings.h"
#include "platform/snapshot/gif_recorder.h"
#include "platform/trace/trace.h"

namespace platform {

struct PlatformOptions {
  Settings settings;
  std::unique_ptr<Display> display;              // Null: the one the settings choose.
  std::filesystem::path currentDirectory = ".";  // Where InitGraph looks for the driver file.
  std::ostream* textScreen = nullptr;            // The text screen; null is standard output.
  std::ostream* errors = nullptr;                // Platform diagnostics; null is standard error.
  std::optional<Trace> trace;                    // Overrides BGI_TRACE (tests keep it in memory).
};

class Platform final : private ScriptTarget, private InputSink {
 public:
  explicit Platform(PlatformOptions options);  // Throws SettingError for a bad script or trace file.
  ~Platform() override;
  Platform(const Platform&) = delete;
  Platform& operator=(const Platform&) = delete;

  Surface& Screen() { return screen_; }
  DrawingState& State() { return state_; }
  KeyBuffer& Keys() { return keys_; }
  Trace& CallTrace() { return trace_; }
  VirtualClock& Clock() { return clock_; }
  RandomGenerator& Generator() { return generator_; }
  bool GraphicsOpen() const { return graphicsOpen_; }
  const Aspect& DriverAspect() const { return aspect_; }

  // Trace lines are built only when tracing is on.
  bool Tracing() const { return trace_.Enabled(); }
  void TraceCall(TraceLine line) { trace_.Write(line.Take()); }

  // Graphics mode.
  int InstallDriver(std::string_view name);
  void OpenGraphics(std::int16_t& graphDriver, std::int16_t& graphMode, std::string_view pathToDriver);
  void CloseGraphics();
  GraphStatus TakeStatus();  // The last status, reset to Ok by reading it.
  void SetStatus(GraphStatus status) { status_ = status; }

  // The guard: while graphics mode is closed, a drawing operation ends the program with code 1.
  // Inline, as is Spend: every drawing call passes both, and their common path is a test or two.
  void RequireGraphics() {
    if (!graphicsOpen_) [[unlikely]] GraphicsNotOpen();
  }

  // Charges an operation's virtual time and lets due script actions, input and pacing happen.
  void Spend(Operation op, int pixels) {
    clock_.Advance(costs_.Cost(op, pixels));
    if (clock_.Now() >= nextCheckpoint_ || --opsUntilCheckpoint_ <= 0) [[unlikely]] Checkpoint();
  }
  void MarkDrawn() { dirty_ = recordDirty_ = true; }  // The screen changed since the last frame shown.

  // Console services.
  std::uint8_t ReadKey();
  bool KeyPressed();
  void Delay(int milliseconds);

  // Run-time services.
  int Random(int bound);
  void Randomize();
  [[noreturn]] void Halt(int code);

  // Restores the display, finishes the recording and flushes the trace; every way out calls it,
  // twice is harmless.
  void Shutdown();
  bool RecordingFailed() const { return recordingFailed_; }  // Known once Shutdown has run.

 private:
  void ScriptKey(Keystroke key) override;
  void ScriptBreak() override;
  void ScriptShot(const std::string& path) override;
  void DeliverKey(Keystroke key) override;
  void DeliverBreak() override;
  void DeliverQuit() override;
  void DeliverCommand(PlatformCommand command) override;

  [[noreturn]] void GraphicsNotOpen();
  void Checkpoint();
  void ScheduleCheckpoint();
  void Pace();
  void PresentFrame();
  void IdleUntilInput();
  void Resync();
  void WaitWhilePaused();
  void ChangeSpeed(double factor);
  void ShowSpeed();
  void TakeScreenshot();
  void RecordFrameIfDue();
  void FinishRecording();
  WallClock::time_point WallTimeOf(VirtualNanos when) const;
  [[noreturn]] void Exit(int code);
  [[noreturn]] void ActOnBreak();
  [[noreturn]] void EndScriptUsedUp();

  Settings settings_;
  std::unique_ptr<Display> display_;
  std::filesystem::path currentDirectory_;
  std::ostream& textScreen_;
  std::ostream& errors_;
  Trace trace_;

  Surface screen_;
  DrawingState state_;
  KeyBuffer keys_;
  VirtualClock clock_;
  CostModel costs_;
  RandomGenerator generator_;
  ScriptPlayer script_;

  std::vector<std::string> installedDrivers_;
  GraphStatus status_ = GraphStatus::Ok;
  bool graphicsOpen_ = false;
  bool displayOpen_ = false;
  Aspect aspect_;

  VirtualNanos nextCheckpoint_ = 0;
  int opsUntilCheckpoint_ = 0;
  bool dirty_ = true;
  bool quitRequested_ = false;
  bool paused_ = false;

  std::unique_ptr<GifRecorder> recorder_;
  bool recordDirty_ = true;  // The screen changed since the last recorded frame.
  VirtualNanos nextRecordAt_ = 0;
  bool recordingFailed_ = false;
  WallClock::time_point wallBase_;
  VirtualNanos virtualBase_ = 0;
  WallClock::time_point nextFrame_;  // When the next frame is shown and input taken.
};

namespace detail {
inline Platform* activePlatform = nullptr;  // Set by ActivePlatformScope.
[[noreturn]] void NoActivePlatform();
}  // namespace detail

// The platform the API calls reach. Inline: every API call starts here.
inline Platform& ActivePlatform() {
  if (!detail::activePlatform) [[unlikely]] detail::NoActivePlatform();
  return *detail::activePlatform;
}

// Makes a platform the active one for the scope's lifetime.
class ActivePlatformScope {
 public:
  explicit ActivePlatformScope(Platform& platform);
  ~ActivePlatformScope();
  ActivePlatformScope(const ActivePlatformScope&) = delete;
  ActivePlatformScope& operator=(const ActivePlatformScope&) = delete;

 private:
  Platform* previous_;
};

}  // namespace platform
