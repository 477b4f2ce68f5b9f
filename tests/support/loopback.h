// TCP on the loopback address for the private servers of the tests: nothing here reaches past
// this machine.
#pragma once

namespace testing_support {

// A listening socket on a free loopback port, which `port` receives; -1 when there is none.
int ListenOnLoopback(int& port);
// A socket connected to `port` on loopback; -1 when nothing listens there.
int ConnectToLoopback(int port);

}  // namespace testing_support
