#!/usr/bin/env bash
# Serves the web build (web-dist/, built first when missing) on 127.0.0.1 for a browser on this
# machine: scripts/web-serve.sh [PORT], 8080 unless told (0: any free port). Compressed copies,
# MIME types and caching as scripts/web_server.mjs says. Ctrl+C stops it.
set -euo pipefail
cd "$(dirname "$0")/.."

[ -f web-dist/index.html ] || scripts/web-build.sh
exec node scripts/web_server.mjs web-dist "${1:-8080}"
