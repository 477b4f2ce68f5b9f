// A TCP relay on loopback that carries a server's bytes to its client no faster than a given
// rate, as a slow link does: what the link cannot carry yet stays in the sender's and TCP's
// buffers, so the sender sees a backlog only as writes that stop being taken.
#pragma once

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

namespace testing_support {

class RateRelay {
 public:
  // Listens on a free loopback port and relays each connection to `targetPort`; `bytesPerSecond`
  // limits the server-to-client direction (0: no limit). Null, with why, when it cannot listen.
  static std::unique_ptr<RateRelay> Start(int targetPort, long bytesPerSecond, std::string& why);
  ~RateRelay();
  RateRelay(const RateRelay&) = delete;
  RateRelay& operator=(const RateRelay&) = delete;

  int Port() const { return port_; }
  // Bytes carried from the server to the client so far, and when the last of them went.
  long BytesToClient() const { return bytesToClient_.load(); }
  std::chrono::steady_clock::time_point LastToClient() const;

 private:
  RateRelay() = default;
  void Run();  // The relay's thread: accepts, then carries both directions until stopped.

  int listener_ = -1;
  int port_ = 0;
  int targetPort_ = 0;
  long bytesPerSecond_ = 0;
  int stopPipe_[2] = {-1, -1};
  std::atomic<long> bytesToClient_{0};
  std::atomic<long long> lastToClient_{0};  // steady_clock ticks.
  std::thread thread_;
};

}  // namespace testing_support
