#!/usr/bin/env bash
# Builds in Release into build-bench/ and measures the window on both presenting paths under a
# private Xvfb: CPU, presents and wake-ups a second for the menu and three busy effects, beside a
# bare SDL loop; the time to the first present; peak RSS. About a minute and a half.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup-debian.sh --tests
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DDROMB_TESTS=OFF -DDROMB_BENCHMARKS=ON >/dev/null
cmake --build build-bench -j"$(nproc)" --target window-bench >/dev/null
build-bench/bench/window-bench
