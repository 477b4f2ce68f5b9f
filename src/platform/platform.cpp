// The platform core: graphics mode, the virtual timeline's checkpoints, key requests and every way out.
#include "platform/platform.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>

#include "platform/display/front_end_factory.h"
#include "platform/files/output_file.h"
#include "platform/files/path_text.h"
#include "platform/runtime_exit.h"
#include "platform/script/script.h"

namespace platform {
namespace {

// Drives a program along a virtual clock. Charged operations use up a budget, and once it is gone
// a checkpoint records due frames, plays due script actions, looks for a request to quit, lets the
// pacer work and schedules the next checkpoint. Delays and waits for a key are loops over the same
// checkpoints. Exit shuts the services down and then throws ProgramExit, so the code that runs the
// program has to catch it.
constexpr std::string_view GuardMessage = "BGI Error: Graphics not initialized (use InitGraph)";
constexpr std::size_t MaxDriverNameLength = 8;
constexpr std::size_t MaxInstalledDrivers = 10;

// The name becomes part of a file name, so separators and dots must not get in; fixed ASCII ranges
// keep the answer independent of the locale.
bool IsDriverName(std::string_view name) {
  if (name.empty() || name.size() > MaxDriverNameLength) return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
  });
}

Trace OpenTrace(const std::string& path) { return path.empty() ? Trace() : Trace::ToFile(path); }

std::uint64_t TimeOfDaySeed() {
  return static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
}

// The files the run reads from are registered before any output file is opened.
Settings ProtectFilesRead(Settings settings) {
  if (!settings.scriptFile.empty()) OutputFile::Protect(PathFromUtf8(settings.scriptFile));
  return settings;
}

}  // namespace

// Members are initialized in the order the class declares them. That order matters: input files
// are protected before the trace is opened, and the screen, counter and clock exist before the
// parts that are handed them. The front end is chosen from settings_ because options.settings has
// been moved from by then.
Platform::Platform(PlatformOptions options)
    : settings_(ProtectFilesRead(std::move(options.settings))),
      frontEnd_(options.frontEnd ? std::move(options.frontEnd) : MakeFrontEnd(settings_)),
      currentDirectory_(std::move(options.currentDirectory)),
      textScreen_(options.textScreen ? *options.textScreen : std::cout),
      errors_(options.errors ? *options.errors : std::cerr),
      errorsToStandardError_(options.errors == nullptr),
      trace_(options.trace ? std::move(*options.trace) : OpenTrace(settings_.tracePath)),
      script_(ParseScript(settings_.script)),
      presenter_(*frontEnd_, screen_, drawings_),
      pacer_(*frontEnd_, presenter_, clock_, settings_.speed),
      recorder_(screen_, drawings_, clock_, errors_, settings_.recordPath,
                PathFromUtf8(settings_.screenshotDirectory)),
      commands_(pacer_, recorder_),
      input_(commands_) {
  generator_.Seed(settings_.seed.value_or(TimeOfDaySeed()));
  ScheduleCheckpoint();
}

Platform::~Platform() { Shutdown(); }

void Platform::Shutdown() {
  // The recorder comes first because CloseGraphics clears the flag it is given.
  recorder_.Finish(graphicsOpen_);
  CloseGraphics();
  trace_.Flush();
  textScreen_.flush();
}

// Graphics mode.

int Platform::InstallDriver(std::string_view name) {
  if (!IsDriverName(name)) return static_cast<int>(GraphStatus::Error);
  // Driver numbers start at 1 and a repeated name keeps its number: installing A, B, A gives 1, 2,
  // 1. Searching before the limit check lets a known name succeed even when the table is full.
  for (std::size_t i = 0; i < installedDrivers_.size(); ++i) {
    if (installedDrivers_[i] == name) return static_cast<int>(i) + 1;
  }
  if (installedDrivers_.size() == MaxInstalledDrivers) return static_cast<int>(GraphStatus::Error);
  installedDrivers_.emplace_back(name);
  OutputFile::Protect(currentDirectory_ / (std::string(name) + ".BGI"));  // Never overwritten by our output.
  return static_cast<int>(installedDrivers_.size());
}

void Platform::OpenGraphics(std::int16_t& graphDriver, std::int16_t& graphMode, std::string_view pathToDriver) {
  if (graphicsOpen_) CloseGraphics();
  const auto fail = [&](GraphStatus status) {
    status_ = status;
    graphDriver = static_cast<std::int16_t>(status);
  };
  // The test for less than 1 comes first, so no negative number reaches the unsigned cast. With
  // two drivers installed, 1 and 2 pass while 0 and 3 fail.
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
  // The surface is not resized for a mode, so only one matching its fixed dimensions is accepted.
  if (!mode || mode->width != ScreenWidth || mode->height != ScreenHeight || mode->colors != 256) {
    fail(GraphStatus::InvalidMode);
    return;
  }
  std::string reason;
  if (!frontEnd_->Open(reason)) {
    errors_ << "dromb-demo: " << reason << std::endl;
    fail(GraphStatus::NotDetected);
    return;
  }
  // Set only after every check has passed, so a failed open leaves graphics closed. careful_ is
  // not updated here: calls keep taking the careful way until the budget is next armed.
  graphicsOpen_ = true;
  if (errorsToStandardError_ && frontEnd_->ShowsOnStandardError()) errors_.Hold();
  aspect_ = load.driver->aspect;
  state_ = DrawingState{};
  screen_.Fill(0);
  status_ = GraphStatus::Ok;
  pacer_.Start();
  presenter_.Start();
}

void Platform::CloseGraphics() {
  if (!graphicsOpen_) return;
  // Cleared before RenewBudget, which works out careful_ from it.
  graphicsOpen_ = false;
  RenewBudget();  // Every call takes the careful way, to the guard.
  frontEnd_->Close();
  errors_.Release();  // Now below the picture's place, where the shell's prompt comes next.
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
  recorder_.RecordFrameIfDue(graphicsOpen_);
  script_.RunDue(clock_.Now(), *this);
  ExitIfQuitRequested();
  if (graphicsOpen_) {
    pacer_.Keep(input_);
    // Pacing is handed the input delivery, so a request to quit may have come in since the first
    // check.
    ExitIfQuitRequested();
  }
  // Comes last, because the steps above can change what is due next.
  ScheduleCheckpoint();
}

void Platform::ScheduleCheckpoint() {
  const VirtualNanos now = clock_.Now();
  const VirtualNanos scriptDue = script_.NextDue(now);
  pacer_.ScriptWaitingForTime(scriptDue != Forever);
  nextCheckpoint_ = std::min({scriptDue, recorder_.NextFrameDue(now), pacer_.NextCheck(now)});
  opsUntilCheckpoint_ = pacer_.CallsPerCheck();
  ArmBudget();
}

// Every change of the virtual clock outside Charge is followed by a checkpoint, which arms the
// budget afresh: the time spent since it was armed is always what the calls charged.
void Platform::ArmBudget() {
  const VirtualNanos now = clock_.Now();
  armedAt_ = now;
  careful_ = Tracing() || !graphicsOpen_;
  const std::int64_t leastPerCall = pacer_.CheapestCall() + CallUnit;
  // With a cheapest call of 100 ns, 50 calls and 20000 ns left, the budget is min(20000, 50 *
  // 1124) = 20000. Calls of 100 ns take 1124 each, so the 18th uses it up after only 1800 ns, and
  // CheckpointIfDue renews it. A checkpoint already overdue gives a budget of zero or less, which
  // the next Charge reports.
  armedBudget_ = budget_ = std::min<std::int64_t>(nextCheckpoint_ - now, opsUntilCheckpoint_ * leastPerCall);
}

std::int64_t Platform::CallsSinceArmed() const {
  // The budget fell by cost plus CallUnit per call and the clock rose by cost alone, so the
  // difference is whole CallUnits. In the example at ArmBudget, (20232 - 1800) / 1024 = 18.
  return ((armedBudget_ - budget_) - (clock_.Now() - armedAt_)) / CallUnit;
}

void Platform::RenewBudget() {
  // The cap keeps the calls left from going below zero and the count within an int.
  opsUntilCheckpoint_ -= static_cast<int>(std::min<std::int64_t>(CallsSinceArmed(), opsUntilCheckpoint_));
  ArmBudget();
}

void Platform::CheckpointIfDue() {
  if (clock_.Now() >= nextCheckpoint_ || CallsSinceArmed() >= opsUntilCheckpoint_) {
    Checkpoint();
    return;
  }
  RenewBudget();
}

void Platform::ExitIfQuitRequested() {
  if (input_.QuitRequested() || quitSignals_.Pending()) Exit(255);
}

// Console services.

std::uint8_t Platform::ReadKey() {
  KeyBuffer& keys = input_.Keys();
  for (;;) {
    // Runs before the buffer is looked at, so that script keys due now are already in it.
    Checkpoint();
    // A break goes ahead of key codes still waiting.
    if (keys.BreakRequested()) ActOnBreak();
    if (keys.HasCode()) return keys.TakeCode();
    if (script_.WaitArmed(clock_.Now())) {
      // Asking for a key is what meets the script's wait; the next round's checkpoint can then
      // play what follows it.
      script_.SatisfyWait(clock_.Now());
      continue;
    }
    if (pacer_.HoldsToWallClock() && graphicsOpen_) {
      pacer_.IdleUntilInput(script_.NextDue(clock_.Now()), input_);
      ExitIfQuitRequested();
      continue;
    }
    const VirtualNanos due = script_.NextDue(clock_.Now());
    // On this path only the script can still bring a key. With nothing due the loop would never
    // end, so the run does; otherwise the clock jumps straight to the next action.
    if (due == Forever) EndScriptUsedUp();
    clock_.AdvanceTo(due);
  }
}

bool Platform::KeyPressedAfterCheckpoint() {
  CheckpointIfDue();
  return KeyWaiting();
}

bool Platform::KeyPressedWhenNoneWaits() {
  const KeyBuffer& keys = input_.Keys();
  if (script_.WaitArmed(clock_.Now())) {
    script_.SatisfyWait(clock_.Now());
    // Lets actions released by the wait run now, so their key can be reported by this same call.
    Checkpoint();
    return keys.BreakRequested() || keys.HasCode();
  }
  // Without the wall clock and with the script finished, a program polling for a key would poll
  // forever.
  if (!pacer_.HoldsToWallClock() && script_.Finished()) EndScriptUsedUp();
  return false;
}

void Platform::Delay(int milliseconds) {
  const VirtualNanos target = clock_.Now() + static_cast<VirtualNanos>(std::max(milliseconds, 0)) * NanosPerMilli;
  // Stops at each checkpoint on the way: from 0 to 100 ms with checkpoints at 40, 80 and 120, it
  // halts at 40 and 80, then goes on to 100. A negative delay counts as zero but still gets the
  // final checkpoint.
  while (nextCheckpoint_ <= target) {
    clock_.AdvanceTo(nextCheckpoint_);
    Checkpoint();
  }
  clock_.AdvanceTo(target);
  Checkpoint();
}

void Platform::ActOnBreak() {
  input_.Keys().Clear();
  // The front end is closed before ^C is written, so the text follows the restored screen. Exit
  // repeats the shutdown, which does no harm.
  Shutdown();
  textScreen_ << "^C" << std::endl;
  Exit(255);
}

// A trace that cannot be written ends the run: a cut trace would pass for a whole one.
void Platform::TraceFailed() {
  ExitIfQuitRequested();  // The write that failed was interrupted by the end the user asked for.
  if (const std::optional<std::string> failure = trace_.TakeFailure()) {
    errors_ << "dromb-demo: " << *failure << std::endl;
    Exit(2);
  }
}

void Platform::EndScriptUsedUp() {
  errors_ << "dromb-demo: the input script is used up and the program is waiting for a key" << std::endl;
  Exit(2);
}

// Run-time services.

void Platform::Randomize() { generator_.Seed(settings_.seed.value_or(TimeOfDaySeed())); }

void Platform::Halt(int code) { Exit(code); }

void Platform::Exit(int code) {
  Shutdown();
  // Only the low eight bits are kept: 256 becomes 0 and -1 becomes 255.
  throw ProgramExit{code & 0xFF};
}

// Script input.

void Platform::ScriptKey(Keystroke key) { input_.DeliverKey(key); }
void Platform::ScriptBreak() { input_.DeliverBreak(); }

void Platform::ScriptShot(const std::string& path) {
  if (recorder_.WriteShot(path)) return;
  // If the user asked to quit, a failed screenshot ends the run with 255 instead of 2.
  ExitIfQuitRequested();
  Exit(2);
}

// The active platform.

void detail::NoActivePlatform() {
  // There is no platform whose error stream or Exit could be used, hence standard error and an
  // abort.
  std::cerr << "dromb-demo: a platform operation was called before the platform started" << std::endl;
  std::abort();
}

// Remembers the platform active before, so scopes can nest; they must end in reverse order, and
// the platform must outlive its scope.
ActivePlatformScope::ActivePlatformScope(Platform& platform) : previous_(detail::activePlatform) {
  detail::activePlatform = &platform;
}
ActivePlatformScope::~ActivePlatformScope() { detail::activePlatform = previous_; }

}  // namespace platform
