#!/usr/bin/env bash
# Sets up, builds and starts the demo (in a window, a terminal or headless,
# whichever this machine offers; BGI_VIDEO chooses).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup-debian.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j"$(nproc)" >/dev/null
cd build
exec ./dromb-demo
