// What the present counter, preloaded into a measured process, shares with the window bench.
#pragma once

#include <atomic>
#include <cstdint>

namespace bench {

inline constexpr const char* PresentCounterVariable = "DROMB_BENCH_PRESENTS";  // The shared file's path.

struct PresentCounts {
  std::atomic<std::uint64_t> presents;         // Frames put on the screen so far.
  std::atomic<std::uint64_t> firstPresentNanos;  // CLOCK_MONOTONIC when the first one returned; 0 before.
};

}  // namespace bench
