#!/usr/bin/env bash
# Installs the Debian packages a job needs, asking apt only for what is missing. Without an
# option: what building and running the demo needs. --web adds emscripten for the web build,
# --bench Google Benchmark and SDL2_gfx, --package what building and checking the .deb needs,
# --tests everything the tests drive (all of the above, GoogleTest, an X server, a terminal and
# a browser, and clang with libFuzzer for the fuzz harnesses). --windows: the MinGW-w64 cross
# compiler and Wine for the Windows build (scripts/windows.sh), and dpkg-dev to unpack the
# source packages it builds its libraries from.
set -euo pipefail

demo=(g++ cmake pkg-config libpng-dev libgif-dev libsdl2-dev libchafa-dev)
web=(emscripten node-acorn)
bench=(libbenchmark-dev libsdl2-gfx-dev)
package=(dpkg-dev file lintian help2man desktop-file-utils)
windows=(g++-mingw-w64-x86-64-posix mingw-w64 wine64 dpkg-dev xz-utils libgtest-dev)
tests=(libgtest-dev libgmock-dev libxtst-dev xvfb xauth xdotool openbox tmux screen xterm mlterm kitty konsole
       openssh-server openssh-client chromium firefox-esr ffmpeg clang libclang-rt-dev)

packages=("${demo[@]}")
profile=${1:-}
case "$profile" in
  "") ;;
  --web) packages+=("${web[@]}") ;;
  --bench) packages+=("${bench[@]}") ;;
  --package) packages+=("${package[@]}") ;;
  --windows) packages+=("${windows[@]}") ;;
  --tests) packages+=("${web[@]}" "${bench[@]}" "${package[@]}" "${tests[@]}") ;;
  *) echo "setup: unknown option '$profile' (expected --web, --bench, --package, --windows or --tests)" >&2; exit 2 ;;
esac

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done
# npm comes with some builds of Node.js and is a package of its own in Debian's.
if [ "$profile" = "--tests" ] && ! command -v npm >/dev/null; then missing+=(npm); fi
[ ${#missing[@]} -eq 0 ] && exit 0

if ! command -v apt-get >/dev/null; then
  echo "setup: missing packages (${missing[*]}) and no apt-get; install them by hand" >&2
  exit 1
fi

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
echo "setup: installing ${missing[*]} and what they need (apt-get; this can take a minute)"
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
