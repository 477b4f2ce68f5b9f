#!/usr/bin/env bash
# The web page in real browsers: builds the page and the native demo whose headless pictures it
# must match, installs the test's package (puppeteer-core, as locked), and runs the browser tests
# in Debian's Chromium and, where it is installed, Firefox ESR (in a window on a private Xvfb).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/web-build.sh
[ -f build/CMakeCache.txt ] || cmake -S . -B build -DDROMB_WERROR=ON >/dev/null
cmake --build build -j"$(nproc)" --target dromb-demo sharp-picture >/dev/null

cd tests/web
npm ci --no-audit --no-fund --loglevel=error
node --test
