#!/usr/bin/env bash
# Builds the demo for the web into web-dist/: the page, its scripts and style, the program's
# module (dromb-demo.js and dromb-demo.wasm), a service worker, a manifest and icons, each text
# file with a Brotli and a gzip copy beside it (scripts/web_dist.mjs lays them out). Installs
# Debian's emscripten when missing.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup-debian.sh --web
# Debian's emscripten runs its JavaScript optimizer on the machine's Node.js, which finds
# acorn among Debian's Node.js packages.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release -DDROMB_WERROR=ON >/dev/null
cmake --build build-web -j"$(nproc)" --target dromb-demo

# The key help names the version that CMake's project() gives the program.
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build-web/CMakeCache.txt)
node scripts/web_dist.mjs build-web web web-dist "$version"
echo "web-build: the page is in web-dist/ (scripts/web-serve.sh serves it)"
