// Prints draws of the random generator for several seeds and bounds, one per line: the same
// source is compiled natively and to WebAssembly, and the two outputs must be equal.
#include <cstdint>
#include <cstdio>
#include <initializer_list>

#include "platform/random/generator.h"

int main() {
  for (std::uint64_t seed : {0ULL, 1ULL, 2ULL, 12345ULL, 0xFFFFFFFFFFFFFFFFULL}) {
    platform::RandomGenerator generator;
    generator.Seed(seed);
    for (int i = 0; i < 100; ++i) std::printf("%u\n", static_cast<unsigned>(generator.Next()));
    for (int bound : {1, 2, 3, 30, 600, 800, 65536, 1 << 30, 3 << 29, 2147483647}) {
      for (int i = 0; i < 1000; ++i) std::printf("%d\n", generator.Below(bound));
    }
  }
  return 0;
}
