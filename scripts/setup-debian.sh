#!/usr/bin/env bash
# Installs the Debian packages the build and the front ends need, asking apt only for what is
# missing. With --web, also emscripten for the web build; with --tests, also what the tests
# drive: an X server, a terminal, the web build and a browser.
set -euo pipefail

packages=(
  g++ cmake pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  libpng-dev libgif-dev libsdl2-dev libsdl2-gfx-dev libchafa-dev
)
profile=${1:-}
case "$profile" in
  "") ;;
  --web) packages+=(emscripten node-acorn) ;;
  --tests) packages+=(emscripten node-acorn xvfb xauth xdotool openbox tmux chromium) ;;
  *) echo "setup: unknown option '$profile' (expected --web or --tests)" >&2; exit 2 ;;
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
echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
