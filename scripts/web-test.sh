#!/usr/bin/env bash
# The web page in real browsers: builds the page and the native demo whose headless pictures it
# must match, installs the test's package (puppeteer-core, as locked), and runs the browser tests
# in Debian's Chromium and, where it is installed, Firefox ESR (in a window on a private Xvfb).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup-debian.sh --web-test
scripts/web-build.sh
# Configured on every run: a no-op when nothing changed, and an earlier configure that stopped
# half-way is finished rather than built on.
if [ -f build/CMakeCache.txt ]; then
  cmake -S . -B build >/dev/null
else
  cmake -S . -B build -DDROMB_WERROR=ON >/dev/null
fi
cmake --build build -j"$(nproc)" --target dromb-demo sharp-picture >/dev/null

cd tests/web
# The Node.js that the tests need is package.json's "engines"; an older one stops here, in one line,
# before npm (which, with engine-strict in .npmrc, refuses it as well).
# shellcheck disable=SC2016  # JavaScript, not the shell's.
node -e '
  const wanted = require("./package.json").engines.node;
  const floor = wanted.replace(/^>=\s*/, "").split(".").map(Number);
  const have = process.versions.node.split(".").map(Number);
  for (let i = 0; i < floor.length; ++i) {
    if ((have[i] || 0) > floor[i]) break;
    if ((have[i] || 0) < floor[i]) {
      console.error(`web-test: the browser tests need Node.js ${wanted} (tests/web/package.json); ` +
                    `${process.execPath} is ${process.version}`);
      process.exit(1);
    }
  }'
npm ci --no-audit --no-fund
# A browser that stops answering would hold the run for good; the whole run takes a few minutes.
status=0
timeout --kill-after=30 1800 node --test || status=$?
[ "$status" -ne 124 ] || echo "web-test: the browser tests were still running after 30 minutes and were stopped" >&2
exit "$status"
