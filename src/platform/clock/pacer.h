// Holds virtual time to the wall clock on a real-time front end: speed, pause, when frames are due.
#pragma once

#include <chrono>
#include <string_view>

#include "platform/clock/virtual_clock.h"
#include "platform/display/front_end.h"
#include "platform/display/frame_presenter.h"
#include "platform/input_delivery.h"

namespace platform {

// Frames are shown, and recorded, at most this often: a 60 Hz display.
inline constexpr auto FramePeriod = std::chrono::microseconds(16'667);

// The program runs on virtual time; a real-time front end must not let it run ahead of the wall
// clock. The pacer has the presenter show a frame at the screen's rate, sleeps (taking input)
// while the program is ahead, keeps the speed the costs are divided by, and stops everything while
// paused. On a front end that is not real-time (headless) it only keeps the speed: virtual time
// runs as fast as it can.
//
// Input reached while pacing lands in an InputDelivery; a quit request makes every wait return at
// once, and the caller ends the program.
class Pacer {
 public:
  Pacer(FrontEnd& frontEnd, FramePresenter& presenter, VirtualClock& clock, double speed,
        WallClockReader wallNow = &WallClock::now);

  Pacer(const Pacer&) = delete;  // Holds references to the platform's parts.
  Pacer& operator=(const Pacer&) = delete;

  // What an operation costs at the current speed. Inline: every drawing call asks.
  VirtualNanos Cost(Operation op, int pixels) const { return charged_.Cost(op, pixels); }
  VirtualNanos CheapestCall() const { return cheapest_; }  // The least any call costs now.
  double Speed() const { return costs_.Speed(); }
  bool Paused() const { return paused_; }
  bool HoldsToWallClock() const { return realTime_; }

  // Graphics mode opened on the front end: the wall clock is picked up afresh and the speed shown.
  void Start();

  // The latest virtual time of the next pacing check, and how many calls may pass before it (so
  // that drawing that costs nothing, at the `max` speed, still shows frames and takes input).
  VirtualNanos NextCheck(VirtualNanos now) const;
  int CallsPerCheck() const;

  // The pacing check, while graphics mode is open: shows a frame when one is due and sleeps while
  // virtual time is ahead of the wall clock. Far behind it, the pacer stops catching up. On a
  // front end that is not real-time it only takes the front end's input.
  void Keep(InputDelivery& input);

  // The program waits for a key with none waiting: shows the last frame and sleeps in the front
  // end's event wait until input comes or virtual time `due` arrives, then moves virtual time on to
  // the wall clock.
  void IdleUntilInput(VirtualNanos due, InputDelivery& input);

  // While the script has an action ahead on the virtual timeline (after a +N), drawing at the `max`
  // speed costs what it does at the normal speed: +N then stands for N ms of the demo at its own
  // pace, not for as many key checks as fit in N ms, which in a polling effect took seconds of
  // wall time per virtual millisecond.
  void ScriptWaitingForTime(bool waiting) {
    waitingForTime_ = waiting;
    if (ChargesNormal() != chargingNormal_) Charge();
  }

  // The user's speed and pause keys.
  void SlowDown();
  void SpeedUp();
  void TogglePause();

  // Shows the speed beside the picture, with `addition` after it (", saved dromb-0001.png").
  void ShowSpeed(std::string_view addition = {});

 private:
  void SetSpeed(double factor);
  bool ChargesNormal() const { return waitingForTime_ && costs_.Speed() == 0.0; }
  void Charge();  // Copies the model that Cost uses into charged_.
  void WaitWhilePaused(InputDelivery& input);
  void Resync();
  WallClock::time_point WallTimeOf(VirtualNanos when) const;

  FrontEnd& frontEnd_;
  FramePresenter& presenter_;
  VirtualClock& clock_;
  WallClockReader wallNow_;
  CostModel costs_;
  CostModel normalCosts_;                // The speed-1 costs.
  bool realTime_;  // The front end's RealTime(), read again when it opens: a choice may come with it.
  bool waitingForTime_ = false;
  bool chargingNormal_ = false;  // charged_ holds the speed-1 costs, else the speed's.
  CostModel charged_;            // A copy, so that Cost reads it where the platform's other state is.
  VirtualNanos cheapest_ = 0;    // charged_.Cheapest().
  bool paused_ = false;
  WallClock::time_point wallBase_;  // The wall time at which virtual time was virtualBase_.
  VirtualNanos virtualBase_ = 0;
  WallClock::time_point nextFrame_;  // When the next frame is shown and input taken.
};

}  // namespace platform
