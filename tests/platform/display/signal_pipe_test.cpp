// The signal helper: a signal sets the flag and wakes the descriptor, and leaves the handler
// that was there before untouched and back in place afterwards.
#include "platform/display/signal_pipe.h"

#include <gtest/gtest.h>
#include <poll.h>  // Required for: poll(), pollfd, POLLIN

#include <chrono>
#include <csignal>
#include <condition_variable>
#include <mutex>

namespace {

using platform::SignalPipe;

// The zero timeout makes poll return at once, so this asks for the state now and never waits. An
// error or hang-up without data counts as not readable.
bool Readable(int descriptor) {
  pollfd watched{descriptor, POLLIN, 0};
  return poll(&watched, 1, 0) == 1 && (watched.revents & POLLIN);
}

// Written inside a signal handler, hence volatile sig_atomic_t, the type the language allows
// there.
volatile std::sig_atomic_t earlierHandlerCalls = 0;
void EarlierHandler(int) { earlierHandlerCalls = earlierHandlerCalls + 1; }

// Puts a known handler under every pipe. It lets the tests see whether a pipe passes signals on or
// gives them back, and it keeps a SIGUSR1 raised after a pipe has gone from ending the process,
// which is the default action.
class SignalPipeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    earlierHandlerCalls = 0;
    struct sigaction earlier {};
    earlier.sa_handler = EarlierHandler;
    sigemptyset(&earlier.sa_mask);
    sigaction(SIGUSR1, &earlier, &saved_[0]);
    sigaction(SIGUSR2, &earlier, &saved_[1]);
  }
  // Runs after the test body's pipes are destroyed, so it is the last to set the handlers and the
  // test runner gets its own back.
  void TearDown() override {
    sigaction(SIGUSR1, &saved_[0], nullptr);
    sigaction(SIGUSR2, &saved_[1], nullptr);
  }

 private:
  // Index 0 belongs to SIGUSR1, index 1 to SIGUSR2.
  struct sigaction saved_[2] {};
};

TEST_F(SignalPipeTest, ASignalSetsTheFlagAndWakesTheDescriptorUntilTaken) {
  SignalPipe pipe({SIGUSR1, SIGUSR2}, SignalPipe::Calls::Interrupted);
  EXPECT_FALSE(pipe.Pending());
  EXPECT_FALSE(Readable(pipe.WakeDescriptor()));

  // The second turn also proves that taking the first signal left the pipe ready to wake again.
  for (const int number : {SIGUSR2, SIGUSR1}) {
    // raise returns only after the handler has run, so the checks need no waiting.
    raise(number);
    EXPECT_TRUE(pipe.Pending());
    EXPECT_TRUE(Readable(pipe.WakeDescriptor()));
    EXPECT_TRUE(pipe.Take());
    EXPECT_FALSE(pipe.Pending());
    EXPECT_FALSE(Readable(pipe.WakeDescriptor()));
    EXPECT_FALSE(pipe.Take());
  }
  EXPECT_EQ(earlierHandlerCalls, 0) << "the earlier handler ran while the pipe held the signal";
}

TEST_F(SignalPipeTest, TheEarlierHandlerComesBackWithItsFlags) {
  for (const auto calls : {SignalPipe::Calls::Interrupted, SignalPipe::Calls::Restarted}) {
    {
      SignalPipe pipe({SIGUSR1}, calls);
      struct sigaction installed {};
      // With a null new action, sigaction only reports what is installed.
      sigaction(SIGUSR1, nullptr, &installed);
      EXPECT_EQ((installed.sa_flags & SA_RESTART) != 0, calls == SignalPipe::Calls::Restarted);
    }
    struct sigaction after {};
    sigaction(SIGUSR1, nullptr, &after);
    EXPECT_EQ(after.sa_handler, &EarlierHandler);
  }
  raise(SIGUSR1);
  EXPECT_EQ(earlierHandlerCalls, 1);
}

// The first pipe goes with its signal untaken, and none encloses it, so the signal must not carry
// over to the next pipe.
TEST_F(SignalPipeTest, AFreshPipeForgetsASignalThatCameBefore) {
  {
    SignalPipe earlier({SIGUSR1}, SignalPipe::Calls::Interrupted);
    raise(SIGUSR1);
    ASSERT_TRUE(earlier.Pending());
  }
  SignalPipe pipe({SIGUSR1}, SignalPipe::Calls::Interrupted);
  EXPECT_FALSE(pipe.Pending());
}

TEST_F(SignalPipeTest, ANestedPipeGivesTheSignalBackWhenItGoes) {
  SignalPipe outer({SIGUSR1}, SignalPipe::Calls::Interrupted);
  {
    SignalPipe inner({SIGUSR1}, SignalPipe::Calls::Interrupted);
    raise(SIGUSR1);
    EXPECT_TRUE(inner.Take());
    EXPECT_FALSE(Readable(outer.WakeDescriptor())) << "the signal woke the pipe it was taken from";
  }
  // With the inner pipe gone the signal must reach the outer one, not the handler beneath both:
  // handlers come back one level at a time.
  raise(SIGUSR1);
  EXPECT_TRUE(outer.Pending());
  EXPECT_TRUE(Readable(outer.WakeDescriptor()));
  EXPECT_EQ(earlierHandlerCalls, 0);
}

// The program holds the quit signals from its start and a front end holds them again while it
// is open: a signal that came before the front end opened must still end the program.
TEST_F(SignalPipeTest, ANestedPipeKeepsASignalThatCameBeforeIt) {
  SignalPipe outer({SIGUSR1}, SignalPipe::Calls::Interrupted);
  raise(SIGUSR1);
  {
    SignalPipe inner({SIGUSR1}, SignalPipe::Calls::Interrupted);
    EXPECT_TRUE(inner.Pending());
    // Arrived is asked by signal number, without a pipe object. The inner pipe does not take the
    // signal, so it must still be pending for the outer one.
    EXPECT_TRUE(SignalPipe::Arrived(SIGUSR1));
  }
  EXPECT_TRUE(outer.Pending());
  EXPECT_TRUE(outer.Take());
  EXPECT_FALSE(SignalPipe::Arrived(SIGUSR1));
}

TEST_F(SignalPipeTest, CallOnArrivalRunsOnceWhenTheSignalComes) {
  std::mutex mutex;
  std::condition_variable called;
  int calls = 0;
  // Declared after the mutex, condition and counter that the callback uses, so the pipe is
  // destroyed before them.
  SignalPipe pipe({SIGUSR1}, SignalPipe::Calls::Interrupted);
  pipe.CallOnArrival([&] {
    std::lock_guard lock(mutex);
    ++calls;
    called.notify_all();
  });
  raise(SIGUSR1);
  raise(SIGUSR1);
  std::unique_lock lock(mutex);
  // Ten seconds is a limit, not a delay. The predicate covers a callback that ran before the wait
  // began.
  ASSERT_TRUE(called.wait_for(lock, std::chrono::seconds(10), [&] { return calls > 0; }));
  lock.unlock();
  EXPECT_TRUE(pipe.Pending()) << "the watcher must leave the flag for the event loop";
  lock.lock();
  EXPECT_EQ(calls, 1);
}

// Destroying the pipe must end the watcher though no signal came; a destructor that kept waiting
// would hang here.
TEST_F(SignalPipeTest, AWatcherWithoutASignalEndsWithThePipe) {
  bool called = false;
  {
    SignalPipe pipe({SIGUSR1}, SignalPipe::Calls::Interrupted);
    pipe.CallOnArrival([&] { called = true; });
  }
  EXPECT_FALSE(called);
}

}  // namespace
