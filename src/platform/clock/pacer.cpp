// Frame pacing, speed and pause against the wall clock.
#include "platform/clock/pacer.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "platform/clock/speed_ladder.h"

namespace platform {
namespace {

constexpr VirtualNanos CheckInterval = NanosPerMilli;  // Virtual time between pacing checks.
constexpr int CallsBetweenChecks = 4096;  // Also check after this many calls (free drawing).
constexpr auto MaxLag = std::chrono::milliseconds(250);  // Further behind: stop catching up.
constexpr auto IdleWake = std::chrono::milliseconds(500);

}  // namespace

Pacer::Pacer(FrontEnd& frontEnd, FramePresenter& presenter, VirtualClock& clock, double speed, WallClockReader wallNow)
    : frontEnd_(frontEnd), presenter_(presenter), clock_(clock), wallNow_(wallNow), realTime_(frontEnd.RealTime()) {
  costs_.SetSpeed(speed);
  Charge();
}

void Pacer::Charge() {
  chargingNormal_ = ChargesNormal();
  charged_ = chargingNormal_ ? normalCosts_ : costs_;
  cheapest_ = charged_.Cheapest();
}

void Pacer::Start() {
  realTime_ = frontEnd_.RealTime();
  Resync();
  ShowSpeed();
  nextFrame_ = wallBase_ + FramePeriod;
}

VirtualNanos Pacer::NextCheck(VirtualNanos now) const {
  return HoldsToWallClock() ? now + CheckInterval : Forever;
}

// Without a wall clock to hold to, the checks still come every so many calls, to take the
// front end's input (a signal, headless) however long the program draws between its key checks.
int Pacer::CallsPerCheck() const { return CallsBetweenChecks; }

// Frames go out on a fixed grid of wall time, one per display refresh. Between two of them the
// program may run ahead of the wall clock, since nothing it draws shows before the next frame
// anyway: a busy effect sleeps once a frame, until the frame is due, instead of at every check,
// and every refresh that has a change shows it. Input is taken at every frame.
void Pacer::Keep(InputDelivery& input) {
  if (!HoldsToWallClock()) {
    frontEnd_.Poll(input);
    return;
  }
  for (;;) {
    if (input.QuitRequested()) return;
    if (paused_) {
      WaitWhilePaused(input);
      continue;
    }
    const WallClock::time_point now = wallNow_();
    if (now >= nextFrame_) {
      frontEnd_.Poll(input);
      if (input.QuitRequested() || paused_) continue;
      presenter_.PresentIfDrawn();
      nextFrame_ += FramePeriod;
      if (nextFrame_ <= now) nextFrame_ = now + FramePeriod;  // Fell behind: no backlog of frames.
    }
    // A break waits for the program's next key read: run to it unpaced, at any speed.
    if (input.Keys().BreakRequested()) return;
    const WallClock::time_point due = WallTimeOf(clock_.Now());
    if (due <= now) {
      if (now - due > MaxLag) Resync();
      return;
    }
    if (due < nextFrame_) return;  // Ahead, but only within the frame being drawn.
    frontEnd_.WaitUntil(input, presenter_.Drawn() ? nextFrame_ : due);
  }
}

void Pacer::IdleUntilInput(VirtualNanos due, InputDelivery& input) {
  presenter_.PresentIfDrawn();
  if (input.Keys().BreakRequested()) return;
  const WallClock::time_point wake = due == Forever ? wallNow_() + IdleWake : WallTimeOf(due);
  frontEnd_.WaitForKey(input, wake);
  if (input.QuitRequested()) return;
  if (paused_) WaitWhilePaused(input);
  const auto elapsed = std::chrono::duration_cast<std::chrono::nanoseconds>(wallNow_() - wallBase_);
  clock_.AdvanceTo(virtualBase_ + elapsed.count());
}

void Pacer::SlowDown() { SetSpeed(SlowerSpeed(costs_.Speed())); }
void Pacer::SpeedUp() { SetSpeed(FasterSpeed(costs_.Speed())); }

void Pacer::TogglePause() {
  paused_ = !paused_;
  if (paused_) presenter_.ShowStatus("paused (Alt+Pause resumes)");
  else ShowSpeed();
}

void Pacer::ShowSpeed(std::string_view addition) {
  presenter_.ShowStatus("speed " + SpeedName(costs_.Speed()) + std::string(addition));
}

// A new speed takes effect from now on: the time already run is not re-timed.
void Pacer::SetSpeed(double factor) {
  costs_.SetSpeed(factor);
  Charge();
  Resync();
  if (!paused_) ShowSpeed();
}

// The whole program stands still: nothing is drawn or read and virtual time does not move;
// the wall clock is picked up afresh when it goes on. A break resumes it, so that the program
// reaches the key read that ends it.
void Pacer::WaitWhilePaused(InputDelivery& input) {
  presenter_.PresentIfDrawn();
  while (paused_ && !input.QuitRequested() && !input.Keys().BreakRequested()) {
    frontEnd_.WaitUntil(input, wallNow_() + IdleWake);
  }
  if (input.QuitRequested()) return;
  if (paused_) TogglePause();
  Resync();
}

void Pacer::Resync() {
  wallBase_ = wallNow_();
  virtualBase_ = clock_.Now();
  nextFrame_ = wallBase_;
}

WallClock::time_point Pacer::WallTimeOf(VirtualNanos when) const {
  return wallBase_ + std::chrono::nanoseconds(when - virtualBase_);
}

}  // namespace platform
