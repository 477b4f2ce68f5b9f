// The platform behind the API: screen, drawing state, keyboard, clock, script, trace, front end.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock/pacer.h"
#include "platform/clock/virtual_clock.h"
#include "platform/command_runner.h"
#include "platform/display/front_end.h"
#include "platform/display/frame_presenter.h"
#include "platform/display/quit_signals.h"
#include "platform/driver/driver_file.h"
#include "platform/input_delivery.h"
#include "platform/keyboard/key_buffer.h"
#include "platform/random/generator.h"
#include "platform/raster/drawing_state.h"
#include "platform/raster/surface.h"
#include "platform/script/script_player.h"
#include "platform/settings/settings.h"
#include "platform/snapshot/screen_recorder.h"
#include "platform/text/message_stream.h"
#include "platform/trace/trace.h"

namespace platform {

struct PlatformOptions {
  Settings settings;
  std::unique_ptr<FrontEnd> frontEnd;              // Null: the one the settings choose.
  std::filesystem::path currentDirectory = ".";  // Where InitGraph looks for the driver file.
  std::ostream* textScreen = nullptr;            // The text screen; null is standard output.
  std::ostream* errors = nullptr;                // Platform diagnostics; null is standard error.
  std::optional<Trace> trace;                    // Overrides DROMB_TRACE (tests keep it in memory).
};

// The coordinator of the parts: graphics mode and the guard, the virtual timeline's checkpoints,
// key requests and every way out live here; pacing against the wall clock is the pacer's, frames
// and the status line the presenter's, the recording and screenshots the recorder's, front-end
// input the input delivery's, the platform's own keys the command runner's.
class Platform final : private ScriptTarget {
 public:
  explicit Platform(PlatformOptions options);  // Throws SettingError for a bad script or trace file.
  ~Platform() override;
  Platform(const Platform&) = delete;
  Platform& operator=(const Platform&) = delete;

  Surface& Screen() { return screen_; }
  DrawingState& State() { return state_; }
  KeyBuffer& Keys() { return input_.Keys(); }
  Trace& CallTrace() { return trace_; }
  VirtualClock& Clock() { return clock_; }
  RandomGenerator& Generator() { return generator_; }
  bool GraphicsOpen() const { return graphicsOpen_; }
  const Aspect& DriverAspect() const { return aspect_; }

  // Trace lines are built only when tracing is on.
  bool Tracing() const { return trace_.Enabled(); }
  void TraceCall(TraceLine line) {
    trace_.Write(line.Take());
    if (trace_.FailurePending()) TraceFailed();
  }

  // Graphics mode.
  int InstallDriver(std::string_view name);
  void OpenGraphics(std::int16_t& graphDriver, std::int16_t& graphMode, std::string_view pathToDriver);
  void CloseGraphics();
  GraphStatus TakeStatus();  // The last status, reset to Ok by reading it.
  void SetStatus(GraphStatus status) { status_ = status; }

  // The guard: while graphics mode is closed, a drawing operation ends the program with code 1.
  void RequireGraphics() {
    if (!graphicsOpen_) [[unlikely]] GraphicsNotOpen();
  }

  // Tracing is on, or graphics is closed: every call takes its careful way, with its trace line
  // and the guard. One test instead of two on the common way.
  bool Careful() const { return careful_; }

  // Charges an operation's virtual time; true when a checkpoint may be due. One budget stands for
  // both limits of a checkpoint, the time and the calls left: it falls by each call's cost plus
  // CallUnit, from the lesser of the time left and the calls left times the least a call can take
  // from it. So it runs out no later than either limit; when it runs out before both,
  // CheckpointIfDue, which can tell the calls from the time spent, only renews it.
  static constexpr std::int64_t CallUnit = 1024;
  [[nodiscard]] bool Charge(Operation op, int pixels) {
    const VirtualNanos cost = pacer_.Cost(op, pixels);
    clock_.Advance(cost);
    budget_ -= cost + CallUnit;
    return budget_ <= 0;
  }
  // After a Charge that returned true: the checkpoint when its time has come or its calls are
  // used up, else the budget renewed for what is left.
  void CheckpointIfDue();
  // Charges an operation and lets due script actions, input and pacing happen.
  void Spend(Operation op, int pixels) {
    if (Charge(op, pixels)) [[unlikely]] CheckpointIfDue();
  }
  // The screen was drawn on: the next frame shown, and the next recorded, look for what changed.
  void MarkDrawn() { ++drawings_; }

  // Console services.
  std::uint8_t ReadKey();
  // Inline up to its common answer, no key (a polling effect asks at every pixel); a due
  // checkpoint, a script's wait to satisfy and a headless script used up out of line.
  bool KeyPressed() {
    if (Charge(Operation::KeyCheck, 0)) [[unlikely]] return KeyPressedAfterCheckpoint();
    return KeyWaiting();
  }
  void Delay(int milliseconds);

  // Run-time services (Random is the generator's, charged by the API).
  void Randomize();
  [[noreturn]] void Halt(int code);

  // Restores the front end, finishes the recording and flushes the trace; every way out calls it,
  // twice is harmless.
  void Shutdown();
  bool RecordingFailed() const { return recorder_.Failed(); }  // Known once Shutdown has run.

 private:
  void ScriptKey(Keystroke key) override;
  void ScriptBreak() override;
  void ScriptShot(const std::string& path) override;

  [[noreturn]] void GraphicsNotOpen();
  bool KeyWaiting() {  // KeyPressed once charged.
    const KeyBuffer& keys = input_.Keys();
    if (keys.BreakRequested() || keys.HasCode()) return true;
    if (script_.WaitArmed(clock_.Now()) || (!pacer_.HoldsToWallClock() && script_.Finished())) [[unlikely]] {
      return KeyPressedWhenNoneWaits();
    }
    return false;
  }
  bool KeyPressedAfterCheckpoint();
  bool KeyPressedWhenNoneWaits();
  void Checkpoint();
  void ScheduleCheckpoint();
  void ArmBudget();        // From nextCheckpoint_ and opsUntilCheckpoint_ as they stand now.
  void RenewBudget();      // Counts the calls since the budget was armed, then arms it again.
  std::int64_t CallsSinceArmed() const;
  void ExitIfQuitRequested();
  [[noreturn]] void Exit(int code);
  [[noreturn]] void ActOnBreak();
  void TraceFailed();  // Reports a failed trace write once and ends the run with 2.
  [[noreturn]] void EndScriptUsedUp();

  // First in, last out: from before the first output file is opened until after the last is
  // closed, a signal to end is a request to end (exit code 255), even with no front end open.
  QuitSignals quitSignals_;
  Settings settings_;
  std::unique_ptr<FrontEnd> frontEnd_;
  std::filesystem::path currentDirectory_;
  std::ostream& textScreen_;
  MessageStream errors_;  // Held back while the picture is on the terminal they would go to.
  bool errorsToStandardError_;
  Trace trace_;

  Surface screen_;
  std::uint64_t drawings_ = 0;  // Drawing operations on the screen so far: a new frame wherever it moved.
  DrawingState state_;
  VirtualClock clock_;
  RandomGenerator generator_;
  ScriptPlayer script_;
  FramePresenter presenter_;
  Pacer pacer_;
  ScreenRecorder recorder_;
  CommandRunner commands_;
  InputDelivery input_;

  std::vector<std::string> installedDrivers_;
  GraphStatus status_ = GraphStatus::Ok;
  bool graphicsOpen_ = false;  // The driver loaded and the front end open: drawing is allowed.
  Aspect aspect_;

  VirtualNanos nextCheckpoint_ = 0;  // The virtual time of the next checkpoint at the latest.
  int opsUntilCheckpoint_ = 0;       // Calls left before the next checkpoint.
  bool careful_ = true;              // See Careful().
  std::int64_t budget_ = 0;          // What Charge counts down; see there.
  std::int64_t armedBudget_ = 0;     // The budget, and the virtual time, when it was armed: the calls
  VirtualNanos armedAt_ = 0;         // since then are the budget spent less the time, in CallUnits.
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
