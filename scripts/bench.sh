#!/usr/bin/env bash
# Builds the benchmarks in Release into build-bench/ and runs them: every figure is measured
# beside its reference in the same run, and a table of figures, ratios and targets ends the
# output. Extra arguments go to Google Benchmark (e.g. --benchmark_filter=line).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup-debian.sh --bench
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DDROMB_TESTS=OFF -DDROMB_BENCHMARKS=ON >/dev/null
# `scripts/bench.sh terminal`: the terminal front end's table, every output mode through every scene.
if [ "${1:-}" = terminal ]; then
  shift
  cmake --build build-bench -j"$(nproc)" --target terminal-frame-bench >/dev/null
  exec build-bench/bench/terminal-frame-bench --benchmark_repetitions=3 "$@"
fi
# `scripts/bench.sh link [NAME...]`: the terminal over a real link, locally and over ssh at three
# rates, in xterm and kitty; names (xterm, kitty, sixel, halfblocks, local, ssh, 1MB/s, 256kB/s)
# narrow the rows. It needs what the tests need (xvfb, xterm, kitty, openssh-server).
if [ "${1:-}" = link ]; then
  shift
  scripts/setup-debian.sh --tests
  cmake --build build-bench -j"$(nproc)" --target terminal-link-bench >/dev/null
  exec build-bench/bench/terminal-link-bench "$@"
fi
cmake --build build-bench -j"$(nproc)" --target dromb-bench >/dev/null
# Ten short repetitions each, interleaved at random, so that a disturbance from the rest of the
# machine falls on both sides of a pair alike; the table keeps the fastest repetition.
build-bench/bench/dromb-bench --benchmark_repetitions=10 --benchmark_min_time=0.05 \
  --benchmark_enable_random_interleaving=true "$@"
