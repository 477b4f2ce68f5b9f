#!/usr/bin/env bash
# Sets up, builds the demo alone and starts it (in a window, a terminal or headless, whichever
# this machine offers; DROMB_VIDEO chooses). Arguments go to the program (--help, --version).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup-debian.sh

# A first configure leaves out the tests and benchmarks, whose libraries the demo does not need.
demo_options=(-DCMAKE_BUILD_TYPE=Release -DDROMB_TESTS=OFF -DDROMB_BENCHMARKS=OFF)
log=$(mktemp)
trap 'rm -f "$log"' EXIT
configure_afresh() {
  if ! cmake --fresh -S . -B build "${demo_options[@]}" >"$log" 2>&1; then
    cat "$log" >&2
    echo "demo: configuring build/ failed (CMake's messages above); fix what they name and run scripts/demo.sh again" >&2
    exit 1
  fi
}
if [ ! -f build/CMakeCache.txt ]; then
  echo "demo: configuring build/"
  configure_afresh
# An existing build directory keeps its options and is configured again on every run: a moment's
# work when nothing changed, and it finds the tools installed since (help2man, say: a program not
# found before is looked for again). One that does not configure as it is (a run stopped
# half-way, tools missing then, a clone moved) is configured afresh.
elif ! cmake -S . -B build >"$log" 2>&1; then
  echo "demo: build/ does not configure as it is (an earlier run stopped half-way?); configuring it afresh"
  configure_afresh
fi
cmake --build build -j"$(nproc)" --target dromb-demo

# Without a desktop the demo plays in the terminal, whose character art needs a UTF-8 locale
# for its half blocks (a minimal system sets none).
utf8_locale() {
  local locale=${LC_ALL:-${LC_CTYPE:-${LANG:-}}}
  case "${locale,,}" in *utf-8* | *utf8*) return 0 ;; *) return 1 ;; esac
}
if [ $# -eq 0 ] && [ -t 1 ] && [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ "${DROMB_VIDEO:-auto}" != headless ] && ! utf8_locale; then
  echo "demo: the locale is not UTF-8, so character art is drawn as coloured spaces; LANG=C.UTF-8 scripts/demo.sh draws half blocks"
fi

rm -f "$log"
trap - EXIT
cd build
exec ./dromb-demo "$@"
