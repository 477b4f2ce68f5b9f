// The handler touches only lock-free atomics and write(), all async-signal-safe. It reads the
// descriptor to write to from a table indexed by signal number, never from the object, so a
// signal that comes while the object is going away never reaches freed memory or a closed pipe.
#include "platform/display/signal_pipe.h"

#include <fcntl.h>  // Required for: fcntl()
#include <poll.h>  // Required for: poll()
#include <unistd.h>  // Required for: pipe(), read(), write(), close()

#include <array>
#include <cerrno>

namespace platform {
namespace {

struct Slot {
  std::atomic<int> arrived{0};
  std::atomic<int> writeEnd{-1};
  std::atomic<int> inHandler{0};  // Handlers between reading writeEnd and finishing the write.
};

std::array<Slot, NSIG> slots;
// Set by the first signal of any pipe, never cleared: until then Pending is one load, which the
// platform asks at every checkpoint of its timeline; after it, the slots are looked at one by one.
std::atomic<int> anyArrived{0};

static_assert(std::atomic<int>::is_always_lock_free, "the signal handler needs lock-free atomics");

void OnSignal(int number) {
  Slot& slot = slots[static_cast<std::size_t>(number)];
  slot.inHandler.fetch_add(1);
  slot.arrived.store(1);
  anyArrived.store(1);
  if (const int end = slot.writeEnd.load(); end >= 0) {
    const int savedErrno = errno;  // The interrupted code may be about to read errno.
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = write(end, &byte, 1);
    errno = savedErrno;
  }
  slot.inHandler.fetch_sub(1);
}

bool ValidSignal(int number) { return number > 0 && number < NSIG; }

void Drain(int readEnd) {
  char bytes[64];
  while (readEnd >= 0 && read(readEnd, bytes, sizeof bytes) > 0) {
  }
}

}  // namespace

SignalPipe::SignalPipe(const std::vector<int>& signals, Calls calls) {
  int ends[2];
  if (pipe(ends) == 0) {
    for (const int end : ends) {
      fcntl(end, F_SETFL, fcntl(end, F_GETFL) | O_NONBLOCK);
      fcntl(end, F_SETFD, FD_CLOEXEC);
    }
    readEnd_ = ends[0];
    writeEnd_ = ends[1];
  }
  struct sigaction action {};
  action.sa_handler = OnSignal;
  action.sa_flags = calls == Calls::Restarted ? SA_RESTART : 0;
  sigemptyset(&action.sa_mask);
  for (const int number : signals) {
    if (!ValidSignal(number)) continue;
    Slot& slot = slots[static_cast<std::size_t>(number)];
    const int earlierWriteEnd = slot.writeEnd.exchange(writeEnd_);
    if (earlierWriteEnd < 0) slot.arrived.store(0);  // Left over from an object long gone.
    struct sigaction before {};
    if (sigaction(number, &action, &before) != 0) {
      slot.writeEnd.store(earlierWriteEnd);
      continue;
    }
    signals_.push_back(number);
    previous_.push_back(before);
    previousWriteEnds_.push_back(earlierWriteEnd);
  }
}

SignalPipe::~SignalPipe() {
  if (watcher_.joinable()) {
    stopping_.store(true);
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = write(writeEnd_, &byte, 1);
    watcher_.join();
  }
  for (std::size_t i = 0; i < signals_.size(); ++i) {
    sigaction(signals_[i], &previous_[i], nullptr);
    Slot& slot = slots[static_cast<std::size_t>(signals_[i])];
    // The signal writes where it wrote before this object, to an earlier object's pipe or nowhere.
    slot.writeEnd.store(previousWriteEnds_[i]);
    // A handler that started before the old handler came back may still be writing to the pipe.
    while (slot.inHandler.load() != 0) std::this_thread::yield();
  }
  if (readEnd_ >= 0) close(readEnd_);
  if (writeEnd_ >= 0) close(writeEnd_);
}

bool SignalPipe::Pending() const {
  if (anyArrived.load() == 0) return false;
  for (const int number : signals_) {
    if (slots[static_cast<std::size_t>(number)].arrived.load() != 0) return true;
  }
  return false;
}

bool SignalPipe::Arrived(int number) {
  return ValidSignal(number) && slots[static_cast<std::size_t>(number)].arrived.load() != 0;
}

bool SignalPipe::Take() {
  // Drained first, so that a byte left by a signal arriving now is drained by the next call.
  Drain(readEnd_);
  bool any = false;
  for (const int number : signals_) {
    if (slots[static_cast<std::size_t>(number)].arrived.exchange(0) != 0) any = true;
  }
  return any;
}

void SignalPipe::CallOnArrival(std::function<void()> onSignal) {
  if (watcher_.joinable() || readEnd_ < 0) return;
  onSignal_ = std::move(onSignal);
  watcher_ = std::thread([this] { Watch(); });
}

void SignalPipe::Watch() {
  pollfd watched{readEnd_, POLLIN, 0};
  for (;;) {
    if (poll(&watched, 1, -1) < 0 && errno != EINTR) return;
    if (stopping_.load()) return;
    if (Pending()) {
      onSignal_();
      return;
    }
    if (watched.revents & POLLIN) Drain(readEnd_);  // A byte without a signal: none of ours.
  }
}

}  // namespace platform
