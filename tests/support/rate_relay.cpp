// A token bucket on the server-to-client direction: the server's socket is read only as fast as
// tokens come (a burst of at most 20 ms of them), so the relay itself holds no backlog. The
// client-to-server direction is carried as it comes.
#include "support/rate_relay.h"

#include <netinet/in.h>   // Required for: IPPROTO_TCP
#include <netinet/tcp.h>  // Required for: TCP_NODELAY
#include <poll.h>        // Required for: poll()
#include <sys/socket.h>  // Required for: accept(), setsockopt()
#include <unistd.h>      // Required for: read(), write(), close(), pipe()

#include <algorithm>
#include <cerrno>
#include <vector>

#include "support/loopback.h"

namespace testing_support {
namespace {

using Clock = std::chrono::steady_clock;

// Relays loopback connections from one background thread, which Start creates once the listener
// and the stop pipe exist. Run waits in a single poll on the pipe, the listener and both sockets
// of each connection, and passes what it reads to WriteAll, which holds the thread until the bytes
// are taken or the write fails. The byte count and the last time are atomic because callers may
// read them while the thread runs. The destructor writes to the pipe, joins the thread and only
// then closes the listener and the pipe.
bool WriteAll(int fd, const char* bytes, std::size_t size) {
  while (size > 0) {
    const ssize_t written = write(fd, bytes, size);
    if (written > 0) {
      bytes += written;
      size -= static_cast<std::size_t>(written);
    } else if (written < 0 && errno == EAGAIN) {
      pollfd out{fd, POLLOUT, 0};
      poll(&out, 1, 100);
    } else if (!(written < 0 && errno == EINTR)) {
      return false;
    }
  }
  return true;
}

// Without this, TCP may hold small writes back to gather them, which would add a delay of its own
// to the relay's.
void NoDelay(int fd) {
  const int on = 1;
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
}

struct Connection {
  int client = -1, server = -1;
};

}  // namespace

std::unique_ptr<RateRelay> RateRelay::Start(int targetPort, long bytesPerSecond, std::string& why) {
  std::unique_ptr<RateRelay> relay(new RateRelay());
  relay->targetPort_ = targetPort;
  relay->bytesPerSecond_ = bytesPerSecond;
  relay->listener_ = ListenOnLoopback(relay->port_);
  // When either step fails, the destructor finds no thread to join and closes whatever was opened.
  if (relay->listener_ < 0 || pipe(relay->stopPipe_) != 0) {
    why = "the relay cannot listen on loopback";
    return nullptr;
  }
  // The thread keeps a plain pointer; it stays valid because the relay lives on the heap and
  // returning the unique_ptr does not move the object.
  relay->thread_ = std::thread([r = relay.get()] { r->Run(); });
  return relay;
}

RateRelay::~RateRelay() {
  if (thread_.joinable()) {
    const char stop = 1;
    WriteAll(stopPipe_[1], &stop, 1);
    thread_.join();
  }
  for (const int fd : {listener_, stopPipe_[0], stopPipe_[1]}) {
    if (fd >= 0) close(fd);
  }
}

// Until the first bytes are carried this is the clock's epoch, as the stored count is 0.
Clock::time_point RateRelay::LastToClient() const { return Clock::time_point(Clock::duration(lastToClient_.load())); }

void RateRelay::Run() {
  std::vector<Connection> connections;
  // The bucket holds a fiftieth of a second's bytes but at least 1500: 1000000 bytes per second
  // give 20000, while 10000 would give 200 and are raised to 1500.
  const double burst = std::max(1500.0, static_cast<double>(bytesPerSecond_) / 50);
  double tokens = burst;
  Clock::time_point refilled = Clock::now();
  std::vector<char> buffer(64 * 1024);
  for (;;) {
    if (bytesPerSecond_ > 0) {
      const Clock::time_point now = Clock::now();
      // The cap keeps an idle link from saving up more than one burst. At 100000 bytes per second
      // the cap is 2000, and 5 ms add 500.
      tokens = std::min(burst, tokens + std::chrono::duration<double>(now - refilled).count() * static_cast<double>(bytesPerSecond_));
      refilled = now;
    }
    const bool mayRead = bytesPerSecond_ == 0 || tokens >= 1;
    std::vector<pollfd> watched = {{stopPipe_[0], POLLIN, 0}, {listener_, POLLIN, 0}};
    for (const Connection& c : connections) {
      watched.push_back({c.client, POLLIN, 0});
      // With no events asked for, waiting data does not wake the poll; it stays in the kernel's
      // buffers until TCP holds the sender back.
      watched.push_back({c.server, static_cast<short>(mayRead ? POLLIN : 0), 0});
    }
    // Without tokens, wake when the next thousand bytes' worth has come.
    const int timeout = mayRead ? -1 : std::max(1, static_cast<int>(1000.0 * 1000 / static_cast<double>(bytesPerSecond_)));
    if (poll(watched.data(), watched.size(), timeout) < 0 && errno != EINTR) break;
    if (watched[0].revents) break;
    if (watched[1].revents & POLLIN) {
      const int client = accept(listener_, nullptr, nullptr);
      const int server = client >= 0 ? ConnectToLoopback(targetPort_) : -1;
      if (server >= 0) {
        NoDelay(client);
        NoDelay(server);
        connections.push_back({client, server});
      } else if (client >= 0) {
        close(client);
      }
      continue;  // The list of watched descriptors has changed.
    }
    for (std::size_t i = 0; i < connections.size(); ++i) {
      Connection& c = connections[i];
      bool open = true;
      // Entries 0 and 1 are the pipe and the listener, so connection i has its client at 2 + 2i
      // and its server at 3 + 2i: 4 and 5 for i = 1.
      if (watched[2 + 2 * i].revents & (POLLIN | POLLHUP | POLLERR)) {
        const ssize_t count = read(c.client, buffer.data(), buffer.size());
        open = count > 0 && WriteAll(c.server, buffer.data(), static_cast<std::size_t>(count));
      }
      if (open && (watched[3 + 2 * i].revents & (POLLIN | POLLHUP | POLLERR))) {
        std::size_t most = buffer.size();
        if (bytesPerSecond_ > 0) most = std::min(most, static_cast<std::size_t>(tokens));
        const ssize_t count = read(c.server, buffer.data(), most);
        open = count > 0 && WriteAll(c.client, buffer.data(), static_cast<std::size_t>(count));
        if (open) {
          tokens -= static_cast<double>(count);
          bytesToClient_ += count;
          // Taken after WriteAll, so it tells when the client's socket accepted the bytes, not
          // when the client read them.
          lastToClient_ = Clock::now().time_since_epoch().count();
        }
      }
      if (!open) {
        close(c.client);
        close(c.server);
        // Only marked here: erasing inside the loop would shift the later connections away from
        // their entries in watched.
        c.client = c.server = -1;
      }
    }
    std::erase_if(connections, [](const Connection& c) { return c.client < 0; });
  }
  for (const Connection& c : connections) {
    close(c.client);
    close(c.server);
  }
}

}  // namespace testing_support
