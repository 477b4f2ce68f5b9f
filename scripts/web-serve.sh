#!/usr/bin/env bash
# Serves the web build (web-dist/, built first when missing) on 127.0.0.1 for a browser on this
# machine: scripts/web-serve.sh [PORT], 8080 unless told. Ctrl+C stops it.
set -euo pipefail
cd "$(dirname "$0")/.."

[ -f web-dist/index.html ] || scripts/web-build.sh
command -v python3 >/dev/null || scripts/setup-debian.sh  # Debian's emscripten brings python3.

port=${1:-8080}
echo "web-serve: open http://127.0.0.1:$port/ (add ?seed=1, ?speed=fast or ?script=... for settings)"
exec python3 -m http.server "$port" --bind 127.0.0.1 --directory web-dist
