#!/usr/bin/env bash
# Measures the web build in headless Chromium: module size, load time to the first menu, the
# tab's CPU while the menu waits, a table of the CPU of all of Chromium's processes during busy
# effects beside bare-page floors, and an effect's wall time (bench/web/page_figures.mjs); then,
# where Lighthouse installs (bench/web/package.json), its scores on mobile and desktop and the
# time to the first menu over a 1.6 Mbit/s, 150 ms link (bench/web/lighthouse_figures.mjs).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup-debian.sh --web-test
scripts/web-build.sh >/dev/null
(cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
node bench/web/page_figures.mjs
if (cd bench/web && npm ci --no-audit --no-fund --loglevel=error); then
  node bench/web/lighthouse_figures.mjs
else
  echo "web-bench: Lighthouse did not install (npm ci in bench/web): its figures are left out" >&2
fi
