// The platform core: the virtual timeline, key requests, graphics mode and every way out.
#include "platform/platform.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>

#include "platform/clock/speed_ladder.h"
#include "platform/display/display_factory.h"
#include "platform/raster/palette.h"
#include "platform/runtime_exit.h"
#include "platform/script/script.h"
#include "platform/snapshot/png_file.h"
#include "platform/snapshot/screenshot_name.h"

namespace platform {
namespace {

constexpr std::string_view GuardMessage = "BGI Error: Graphics not initialized (use InitGraph)";
constexpr std::size_t MaxDriverNameLength = 8;
constexpr std::size_t MaxInstalledDrivers = 10;

// Real-time pacing.
constexpr VirtualNanos CheckpointInterval = NanosPerMilli;  // Virtual time between pacing checks.
constexpr int OperationsPerCheckpoint = 4096;  // Also check after this many calls (free drawing).
constexpr auto FramePeriod = std::chrono::microseconds(16'667);
constexpr auto MaxLag = std::chrono::milliseconds(250);  // Further behind: stop catching up.
constexpr auto IdleWake = std::chrono::milliseconds(500);

bool IsDriverName(std::string_view name) {
  if (name.empty() || name.size() > MaxDriverNameLength) return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
  });
}

Trace OpenTrace(const std::string& path) {
  if (path.empty()) return Trace();
  auto out = std::make_unique<std::ofstream>(path, std::ios::binary | std::ios::trunc);
  if (!*out) throw SettingError("BGI_TRACE: cannot write trace file '" + path + "'");
  return Trace(std::move(out));
}

std::uint64_t TimeOfDaySeed() {
  return static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
}

}  // namespace

Platform::Platform(PlatformOptions options)
    : settings_(std::move(options.settings)),
      display_(options.display ? std::move(options.display) : MakeDisplay(settings_)),
      currentDirectory_(std::move(options.currentDirectory)),
      textScreen_(options.textScreen ? *options.textScreen : std::cout),
      errors_(options.errors ? *options.errors : std::cerr),
      trace_(options.trace ? std::move(*options.trace) : OpenTrace(settings_.tracePath)),
      script_(ParseScript(settings_.script)) {
  costs_.SetSpeed(settings_.speed);
  generator_.Seed(settings_.seed.value_or(TimeOfDaySeed()));
  if (!settings_.recordPath.empty()) {
    std::string error;
    recorder_ = GifRecorder::Open(settings_.recordPath, error);
    if (!recorder_) throw SettingError("BGI_RECORD: " + error);
  }
  ScheduleCheckpoint();
}

Platform::~Platform() { Shutdown(); }

void Platform::Shutdown() {
  FinishRecording();
  if (displayOpen_) {
    displayOpen_ = false;
    display_->Close();
  }
  graphicsOpen_ = false;
  trace_.Flush();
  textScreen_.flush();
}

// Graphics mode.

int Platform::InstallDriver(std::string_view name) {
  if (!IsDriverName(name)) return static_cast<int>(GraphStatus::Error);
  for (std::size_t i = 0; i < installedDrivers_.size(); ++i) {
    if (installedDrivers_[i] == name) return static_cast<int>(i) + 1;
  }
  if (installedDrivers_.size() == MaxInstalledDrivers) return static_cast<int>(GraphStatus::Error);
  installedDrivers_.emplace_back(name);
  return static_cast<int>(installedDrivers_.size());
}

void Platform::OpenGraphics(std::int16_t& graphDriver, std::int16_t& graphMode, std::string_view pathToDriver) {
  if (graphicsOpen_) CloseGraphics();
  const auto fail = [&](GraphStatus status) {
    status_ = status;
    graphDriver = static_cast<std::int16_t>(status);
  };
  if (graphDriver < 1 || static_cast<std::size_t>(graphDriver) > installedDrivers_.size()) {
    fail(GraphStatus::InvalidDriver);
    return;
  }
  const std::string& name = installedDrivers_[static_cast<std::size_t>(graphDriver) - 1];
  const std::filesystem::path directory = pathToDriver.empty() ? currentDirectory_ : std::filesystem::path(pathToDriver);
  const DriverLoad load = LoadDriverFile(directory / (name + ".BGI"), name);
  if (load.status != GraphStatus::Ok) {
    fail(load.status);
    return;
  }
  const DriverMode* mode = load.driver->FindMode(graphMode);
  if (!mode || mode->width != ScreenWidth || mode->height != ScreenHeight || mode->colors != 256) {
    fail(GraphStatus::InvalidMode);
    return;
  }
  std::string reason;
  if (!display_->Open(reason)) {
    errors_ << "dromb-demo: " << reason << std::endl;
    fail(GraphStatus::NotDetected);
    return;
  }
  displayOpen_ = true;
  graphicsOpen_ = true;
  aspect_ = load.driver->aspect;
  state_ = DrawingState{};
  screen_.Fill(0);
  status_ = GraphStatus::Ok;
  Resync();
  ShowSpeed();
  PresentFrame();
}

void Platform::CloseGraphics() {
  if (!graphicsOpen_) return;
  graphicsOpen_ = false;
  if (displayOpen_) {
    displayOpen_ = false;
    display_->Close();
  }
}

GraphStatus Platform::TakeStatus() {
  const GraphStatus status = status_;
  status_ = GraphStatus::Ok;
  return status;
}

void Platform::GraphicsNotOpen() {
  textScreen_ << GuardMessage << '\n';
  Exit(1);
}

// The virtual timeline.

void Platform::Checkpoint() {
  RecordFrameIfDue();
  script_.RunDue(clock_.Now(), *this);
  if (quitRequested_) Exit(255);
  if (display_->RealTime() && displayOpen_) Pace();
  ScheduleCheckpoint();
}

void Platform::ScheduleCheckpoint() {
  nextCheckpoint_ = script_.NextDue(clock_.Now());
  if (recorder_) nextCheckpoint_ = std::min(nextCheckpoint_, std::max(nextRecordAt_, clock_.Now() + 1));
  if (display_->RealTime() || recorder_) {
    nextCheckpoint_ = std::min(nextCheckpoint_, clock_.Now() + CheckpointInterval);
    opsUntilCheckpoint_ = OperationsPerCheckpoint;
  } else {
    opsUntilCheckpoint_ = INT32_MAX;
  }
}

WallClock::time_point Platform::WallTimeOf(VirtualNanos when) const {
  return wallBase_ + std::chrono::nanoseconds(when - virtualBase_);
}

void Platform::Resync() {
  wallBase_ = WallClock::now();
  virtualBase_ = clock_.Now();
  nextFrame_ = wallBase_;
}

void Platform::PresentFrame() {
  if (!displayOpen_) return;
  display_->Present(screen_, DefaultPalette());
  dirty_ = false;
}

// Holds virtual time back to the wall clock. Frames go out on a fixed grid of wall time, one per
// display refresh; between two of them the program may run ahead of the wall clock, since nothing
// it draws shows before the next frame anyway. So a busy effect sleeps once a frame, until the
// frame is due, instead of once a pacing check, and every refresh with a change shows it.
void Platform::Pace() {
  for (;;) {
    const WallClock::time_point now = WallClock::now();
    if (now >= nextFrame_) {
      display_->Poll(*this);
      if (quitRequested_) Exit(255);
      if (paused_) {
        WaitWhilePaused();
        continue;
      }
      if (dirty_) PresentFrame();
      nextFrame_ += FramePeriod;
      if (nextFrame_ <= now) nextFrame_ = now + FramePeriod;  // Fell behind: no backlog of frames.
    }
    const WallClock::time_point due = WallTimeOf(clock_.Now());
    if (due <= now) {
      if (now - due > MaxLag) Resync();
      return;
    }
    if (due < nextFrame_) return;  // Ahead, but only within the frame being drawn.
    display_->WaitUntil(*this, dirty_ ? nextFrame_ : due);
    if (quitRequested_) Exit(255);
  }
}

// Waits for input with nothing to draw: shows the last frame, then sleeps in the display's event
// wait until input comes or the script's next action falls due, keeping virtual time with the wall.
void Platform::IdleUntilInput() {
  if (dirty_) PresentFrame();
  const VirtualNanos due = script_.NextDue(clock_.Now());
  const WallClock::time_point wake = due == Forever ? WallClock::now() + IdleWake : WallTimeOf(due);
  display_->WaitForKey(*this, wake);
  if (quitRequested_) Exit(255);
  if (paused_) WaitWhilePaused();
  const auto elapsed = std::chrono::duration_cast<std::chrono::nanoseconds>(WallClock::now() - wallBase_);
  clock_.AdvanceTo(virtualBase_ + elapsed.count());
}

// Console services.

std::uint8_t Platform::ReadKey() {
  for (;;) {
    Checkpoint();
    if (keys_.BreakRequested()) ActOnBreak();
    if (keys_.HasCode()) return keys_.TakeCode();
    if (script_.WaitArmed(clock_.Now())) {
      script_.SatisfyWait(clock_.Now());
      continue;
    }
    if (display_->RealTime() && displayOpen_) {
      IdleUntilInput();
      continue;
    }
    const VirtualNanos due = script_.NextDue(clock_.Now());
    if (due == Forever) EndScriptUsedUp();
    clock_.AdvanceTo(due);
  }
}

bool Platform::KeyPressed() {
  Spend(Operation::KeyCheck, 0);
  if (keys_.BreakRequested() || keys_.HasCode()) return true;
  if (script_.WaitArmed(clock_.Now())) {
    script_.SatisfyWait(clock_.Now());
    Checkpoint();
    return keys_.BreakRequested() || keys_.HasCode();
  }
  if (!display_->RealTime() && script_.Finished()) EndScriptUsedUp();
  return false;
}

void Platform::Delay(int milliseconds) {
  const VirtualNanos target = clock_.Now() + static_cast<VirtualNanos>(std::max(milliseconds, 0)) * NanosPerMilli;
  while (nextCheckpoint_ <= target) {
    clock_.AdvanceTo(nextCheckpoint_);
    Checkpoint();
  }
  clock_.AdvanceTo(target);
  Checkpoint();
}

void Platform::ActOnBreak() {
  keys_.Clear();
  Shutdown();
  textScreen_ << "^C" << std::endl;
  Exit(255);
}

void Platform::EndScriptUsedUp() {
  errors_ << "dromb-demo: the input script is used up and the program is waiting for a key" << std::endl;
  Exit(2);
}

// Run-time services.

int Platform::Random(int bound) {
  Spend(Operation::Random, 0);
  return generator_.Below(bound);
}

void Platform::Randomize() { generator_.Seed(settings_.seed.value_or(TimeOfDaySeed())); }

void Platform::Halt(int code) { Exit(code); }

void Platform::Exit(int code) {
  Shutdown();
  throw ProgramExit{code & 0xFF};
}

// Script and front-end input.

void Platform::ScriptKey(Keystroke key) { keys_.Push(key); }
void Platform::ScriptBreak() { keys_.RequestBreak(); }

void Platform::ScriptShot(const std::string& path) {
  try {
    WriteIndexedPng(path, screen_, DefaultPalette());
  } catch (const SnapshotError& error) {
    errors_ << "dromb-demo: " << error.what() << std::endl;
    Exit(2);
  }
}

void Platform::DeliverKey(Keystroke key) { keys_.Push(key); }
void Platform::DeliverBreak() { keys_.RequestBreak(); }
void Platform::DeliverQuit() { quitRequested_ = true; }

void Platform::DeliverCommand(PlatformCommand command) {
  switch (command) {
    case PlatformCommand::Screenshot: TakeScreenshot(); break;
    case PlatformCommand::SlowDown: ChangeSpeed(SlowerSpeed(costs_.Speed())); break;
    case PlatformCommand::SpeedUp: ChangeSpeed(FasterSpeed(costs_.Speed())); break;
    case PlatformCommand::TogglePause:
      paused_ = !paused_;
      if (paused_) display_->ShowStatus("paused (Alt+Pause resumes)");
      else ShowSpeed();
      break;
  }
}

// The whole program stands still: nothing is drawn or read and virtual time does not move;
// the wall clock is picked up afresh when it goes on.
void Platform::WaitWhilePaused() {
  if (dirty_) PresentFrame();
  while (paused_ && !quitRequested_) display_->WaitUntil(*this, WallClock::now() + IdleWake);
  if (quitRequested_) Exit(255);
  Resync();
}

void Platform::ChangeSpeed(double factor) {
  costs_.SetSpeed(factor);
  Resync();
  if (!paused_) ShowSpeed();
}

// A screenshot that cannot be written is reported and the program goes on: the user asked for a
// picture, not for the demo to end.
void Platform::TakeScreenshot() {
  std::string error;
  const std::optional<std::filesystem::path> path = ReserveScreenshotPath(settings_.screenshotDirectory, error);
  if (!path) {
    errors_ << "dromb-demo: " << error << std::endl;
    return;
  }
  try {
    WriteIndexedPng(path->string(), screen_, DefaultPalette());
    display_->ShowStatus("speed " + SpeedName(costs_.Speed()) + ", saved " + path->filename().string());
  } catch (const SnapshotError& failure) {
    std::filesystem::remove(*path);
    errors_ << "dromb-demo: " << failure.what() << std::endl;
  }
}

// The recording samples the screen on the virtual clock, one frame per display period at most,
// so that every front end, headless included, records the same run the same way.
void Platform::RecordFrameIfDue() {
  if (!recorder_ || clock_.Now() < nextRecordAt_) return;
  if (recordDirty_ && graphicsOpen_) {
    recorder_->AddFrame(screen_, clock_.Now());
    recordDirty_ = false;
  }
  nextRecordAt_ = clock_.Now() + std::chrono::duration_cast<std::chrono::nanoseconds>(FramePeriod).count();
}

void Platform::FinishRecording() {
  if (!recorder_) return;
  if (recordDirty_ && graphicsOpen_) recorder_->AddFrame(screen_, clock_.Now());
  std::string error;
  if (!recorder_->Finish(clock_.Now(), error)) {
    errors_ << "dromb-demo: BGI_RECORD: " << error << std::endl;
    recordingFailed_ = true;
  }
  recorder_.reset();
}

void Platform::ShowSpeed() { display_->ShowStatus("speed " + SpeedName(costs_.Speed())); }

// The active platform.

void detail::NoActivePlatform() {
  std::cerr << "dromb-demo: a platform operation was called before the platform started" << std::endl;
  std::abort();
}

ActivePlatformScope::ActivePlatformScope(Platform& platform) : previous_(detail::activePlatform) {
  detail::activePlatform = &platform;
}
ActivePlatformScope::~ActivePlatformScope() { detail::activePlatform = previous_; }

}  // namespace platform
