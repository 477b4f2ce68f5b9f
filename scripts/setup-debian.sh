#!/usr/bin/env bash
# Installs the Debian packages a job needs, asking apt only for what is missing. Without an
# option: what building and running the demo needs. --web adds emscripten for the web build,
# --web-test the browsers, Node.js and npm for the page's tests as well, --bench Google Benchmark
# and SDL2_gfx, --package what building and checking the .deb needs, --tests everything the tests
# drive (all of the above, GoogleTest, an X server and terminals, and clang with libFuzzer for
# the fuzz harnesses), --fresh-check what scripts/fresh-debian-check.sh needs. --windows: the
# MinGW-w64 cross compiler and Wine for the Windows build (scripts/windows.sh), and dpkg-dev to
# unpack the source packages it builds its libraries from.
#
# Packages are installed without their recommendations, so every program a job runs is named
# here, even where another package would usually bring it along (make, which CMake only
# recommends).
set -euo pipefail

demo=(g++ make cmake pkg-config libpng-dev libgif-dev libsdl2-dev libchafa-dev)
web=(emscripten node-acorn nodejs)
# Firefox draws in a window on a private X server (with openbox, typed to by xdotool); the saved
# videos are read by ffmpeg; npm reaches its registry over TLS (ca-certificates).
web_test=(chromium firefox-esr xvfb openbox xdotool ffmpeg ca-certificates)
bench=(libbenchmark-dev libsdl2-gfx-dev)
package=(dpkg-dev file lintian help2man desktop-file-utils)
windows=(g++-mingw-w64-x86-64-posix mingw-w64 wine64 dpkg-dev xz-utils libgtest-dev)
tests=(libgtest-dev libgmock-dev libxtst-dev xauth tmux screen xterm mlterm kitty konsole openssh-server
       openssh-client clang libclang-rt-dev)
fresh_check=(debootstrap tmux)

packages=("${demo[@]}")
profile=${1:-}
case "$profile" in
  "") ;;
  --web) packages+=("${web[@]}") ;;
  --web-test) packages+=("${web[@]}" "${web_test[@]}") ;;
  --bench) packages+=("${bench[@]}") ;;
  --package) packages+=("${package[@]}") ;;
  --windows) packages+=("${windows[@]}") ;;
  --tests) packages+=("${web[@]}" "${web_test[@]}" "${bench[@]}" "${package[@]}" "${tests[@]}") ;;
  --fresh-check) packages=("${fresh_check[@]}") ;;
  *)
    echo "setup: unknown option '$profile' (expected --web, --web-test, --bench, --package, --windows, --tests" \
      "or --fresh-check)" >&2
    exit 2
    ;;
esac

installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }

missing=()
for package in "${packages[@]}"; do
  # Node.js from outside Debian (its own packages, a version manager) serves as well as Debian's.
  if [ "$package" = nodejs ] && command -v node >/dev/null; then continue; fi
  installed "$package" || missing+=("$package")
done
# npm comes with some builds of Node.js and is a package of its own in Debian's.
case "$profile" in --web-test | --tests) command -v npm >/dev/null || missing+=(npm) ;; esac
# An earlier install that was stopped half-way (Ctrl+C, a lost connection) blocks every later one
# until dpkg finishes it: its journal is left in updates/, or packages are left half-installed.
interrupted=0
if [ -n "$(ls -A /var/lib/dpkg/updates 2>/dev/null)" ] || [ -n "$(dpkg --audit 2>&1)" ]; then interrupted=1; fi
[ ${#missing[@]} -eq 0 ] && [ "$interrupted" -eq 0 ] && exit 0

if ! command -v apt-get >/dev/null; then
  echo "setup: missing packages (${missing[*]}) and no apt-get; install them by hand" >&2
  exit 1
fi

sudo=()
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null; then
    what="installing ${missing[*]}"
    [ ${#missing[@]} -gt 0 ] || what="finishing a package install that was stopped half-way"
    echo "setup: $what needs root, and sudo is not installed: run this as root," \
      "or as root install sudo and add $(id -un) to the sudo group" >&2
    exit 1
  fi
  sudo=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
# Another apt (a first boot's unattended upgrades, another user) may hold the lock: wait for it.
apt=(apt-get -o DPkg::Lock::Timeout=600)
if [ "$interrupted" -eq 1 ]; then
  echo "setup: finishing an earlier package install that was stopped half-way (dpkg --configure -a)"
  "${sudo[@]}" dpkg --configure -a
  [ ${#missing[@]} -gt 0 ] || exit 0
fi
echo "setup: installing ${missing[*]} and what they need (apt-get; this can take a minute)"
"${sudo[@]}" "${apt[@]}" update -qq
"${sudo[@]}" "${apt[@]}" install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
