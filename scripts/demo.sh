#!/usr/bin/env bash
# Sets up, builds the demo alone and starts it (in a window, a terminal or headless, whichever
# this machine offers; DROMB_VIDEO chooses). Arguments go to the program (--help, --version).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup-debian.sh
# A first configure leaves out the tests and benchmarks, whose libraries the demo does not
# need; a build directory that already exists keeps the options it has.
if [ ! -f build/CMakeCache.txt ]; then
  echo "demo: configuring build/"
  cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DDROMB_TESTS=OFF -DDROMB_BENCHMARKS=OFF >/dev/null
fi
cmake --build build -j"$(nproc)" --target dromb-demo
cd build
exec ./dromb-demo "$@"
