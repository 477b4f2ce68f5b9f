#!/usr/bin/env bash
# Compiles the random sequence printer to WebAssembly with emscripten, runs it in Node.js and
# requires exactly the native printer's output: the page draws the same numbers as the program.
# Arguments: the native printer, the printer's source, the platform's source directory.
set -euo pipefail
native=$1 source=$2 platformSource=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Debian's emscripten finds acorn among Debian's Node.js packages.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
emcc -std=c++20 -O2 -sSINGLE_FILE -sENVIRONMENT=node -I"$platformSource" \
  "$source" "$platformSource/platform/random/generator.cpp" -o "$work/sequence.js"
"$native" >"$work/native.txt"
node "$work/sequence.js" >"$work/web.txt"
if ! cmp -s "$work/native.txt" "$work/web.txt"; then
  echo "the WebAssembly build draws other numbers than the native one:" >&2
  diff "$work/native.txt" "$work/web.txt" | head -5 >&2 || true
  exit 1
fi
echo "$(wc -l <"$work/native.txt") draws equal natively and in WebAssembly"
