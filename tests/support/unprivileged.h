// Drops root's rights for a scope, so that tests of permissions mean something when run as root.
#pragma once

#include <unistd.h>  // Required for: geteuid()

#include <cstdlib>
#include <stdexcept>

namespace testing_support {

class Unprivileged {
 public:
  Unprivileged() : wasRoot_(geteuid() == 0) {
    if (wasRoot_ && seteuid(65534) != 0) throw std::runtime_error("cannot drop root's rights");
  }
  ~Unprivileged() {
    if (wasRoot_ && seteuid(0) != 0) std::abort();
  }
  Unprivileged(const Unprivileged&) = delete;
  Unprivileged& operator=(const Unprivileged&) = delete;

 private:
  bool wasRoot_;
};

}  // namespace testing_support
