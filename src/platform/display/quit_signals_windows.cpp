// The console calls the control handler on a thread of its own. The handler touches only an
// atomic flag and an event that live as long as the process, so an event that comes while an
// object is going away reaches no freed memory. For the console closing, the system ends the
// process as soon as the handler returns: the handler waits instead, and the program ends
// itself, in the few seconds the system allows, with its trace and recording complete.
#include "platform/display/quit_signals_windows.h"

#include <windows.h>  // Required for: SetConsoleCtrlHandler(), CreateEventW(), WaitForMultipleObjects()

#include <mutex>

namespace platform {
namespace {

std::atomic<int> arrived{0};
std::mutex objectsLock;
int objects = 0;  // Living QuitSignals: the handler is installed while there is one.

HANDLE ArrivalEvent() {
  // Manual reset: every watcher sees it until the flag is taken.
  static const HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  return event;
}

BOOL WINAPI OnControlEvent(DWORD type) {
  arrived.store(1);
  SetEvent(ArrivalEvent());
  if (type == CTRL_CLOSE_EVENT || type == CTRL_LOGOFF_EVENT || type == CTRL_SHUTDOWN_EVENT) {
    Sleep(INFINITE);  // The program's exit ends this thread with the rest of the process.
  }
  return TRUE;
}

}  // namespace

QuitSignals::QuitSignals() {
  ArrivalEvent();
  stop_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  std::lock_guard lock(objectsLock);
  if (objects++ == 0) {
    arrived.store(0);
    ResetEvent(ArrivalEvent());
    // A process started in a new process group has Ctrl+C turned off; the demo wants it on.
    SetConsoleCtrlHandler(nullptr, FALSE);
    SetConsoleCtrlHandler(OnControlEvent, TRUE);
  }
}

QuitSignals::~QuitSignals() {
  if (watcher_.joinable()) {
    SetEvent(stop_);
    watcher_.join();
  }
  CloseHandle(stop_);
  std::lock_guard lock(objectsLock);
  if (--objects == 0) SetConsoleCtrlHandler(OnControlEvent, FALSE);
}

bool QuitSignals::Pending() const { return arrived.load() != 0; }

bool QuitSignals::Arrived() { return arrived.load() != 0; }

bool QuitSignals::Take() {
  // Reset before the flag is taken: an event that comes in between sets both again.
  ResetEvent(ArrivalEvent());
  return arrived.exchange(0) != 0;
}

void QuitSignals::CallOnArrival(std::function<void()> onSignal) {
  if (watcher_.joinable() || !stop_) return;
  onSignal_ = std::move(onSignal);
  watcher_ = std::thread([this] { Watch(); });
}

void QuitSignals::Watch() {
  const HANDLE events[] = {stop_, ArrivalEvent()};
  for (;;) {
    if (WaitForMultipleObjects(2, events, FALSE, INFINITE) != WAIT_OBJECT_0 + 1) return;
    if (Pending()) {
      onSignal_();
      return;
    }
    ResetEvent(ArrivalEvent());  // Set, but the flag was taken meanwhile: wait for the next.
    if (Pending()) {
      onSignal_();
      return;
    }
  }
}

}  // namespace platform
