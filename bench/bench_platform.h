// The platform every in-process benchmark runs against: the tests' one, at the max speed, untraced.
#pragma once

#include <string>
#include <utility>

#include "support/test_platform.h"

namespace bench {

using testing_support::TestPlatform;

// Graphics open unless told otherwise; drawing costs no virtual time, the call trace is off.
inline testing_support::TestPlatformOptions BenchOptions(std::string script = "", bool openGraphics = true) {
  return {.script = std::move(script), .speed = 0.0, .trace = false, .openGraphics = openGraphics};
}

}  // namespace bench
