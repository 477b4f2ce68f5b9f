#!/usr/bin/env bash
# Sets up, then builds and runs every test twice: in the normal build (warnings
# are errors, and the link-time optimiser fails the link on a type defined twice)
# and in a build with AddressSanitizer and UndefinedBehaviorSanitizer; the Windows build
# cross-compiled and tested under Wine; then the web build's page in a real browser, and every
# fuzz harness for a short while.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup-debian.sh --tests
jobs=${JOBS:-$(nproc)}  # JOBS=8 scripts/test.sh on a shared machine

# Configures a build directory with every option named; one left unusable by an earlier run
# (stopped half-way, tools missing then) is configured afresh.
configure() {
  cmake "$@" >/dev/null && return
  echo "test: configuring afresh, since the build directory does not configure as it is"
  cmake --fresh "$@" >/dev/null
}

echo "== normal build"
configure -S . -B build -DDROMB_WERROR=ON -DDROMB_ODR_CHECK=ON -DDROMB_TESTS=ON -DDROMB_BENCHMARKS=ON
cmake --build build -j"$jobs"
ctest --test-dir build -j"$jobs" --output-on-failure

echo "== sanitizer build"
configure -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DDROMB_WERROR=ON -DDROMB_SANITIZE=ON -DDROMB_TESTS=ON
cmake --build build-sanitize -j"$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  ctest --test-dir build-sanitize -j"$jobs" --output-on-failure

echo "== Windows build, tested under Wine"
JOBS=$jobs scripts/windows.sh --test

echo "== web page in a browser"
scripts/web-test.sh

echo "== fuzz harnesses, 20 s each"
scripts/fuzz.sh all 20
