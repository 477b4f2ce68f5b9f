#!/usr/bin/env bash
# The web page in a real browser: builds the page and the native demo whose headless pictures it
# must match, installs the test's package (playwright-core, as locked), and runs the browser tests
# in Debian's Chromium.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/web-build.sh
[ -f build/CMakeCache.txt ] || cmake -S . -B build -DDROMB_WERROR=ON >/dev/null
cmake --build build -j"$(nproc)" --target dromb-demo >/dev/null

cd tests/web
npm ci --no-audit --no-fund --loglevel=error
node --test
