// A wall clock that a test moves by hand, for the parts that take a WallClockReader.
#pragma once

#include "platform/display/front_end.h"

namespace testing_support {

inline platform::WallClock::time_point fakeWallNow;  // Where the clock stands; each test sets it.
inline platform::WallClock::time_point FakeWallClock() { return fakeWallNow; }

}  // namespace testing_support
