#!/usr/bin/env bash
# Follows the README on a fresh minimal Debian 12, as a new user would: builds a root with
# debootstrap (--variant=minbase, from this machine's own Debian mirror; kept in a cache between
# runs), clones the checkout's HEAD into it and runs the README's two commands there.
#
#   as root:              the build a run of old left half-made (configured while make was
#                         missing), then scripts/demo.sh killed while it configures, then
#                         scripts/demo.sh to the menu (in tmux, no locale: coloured spaces); help2man
#                         installed afterwards gives the manual page; a user without sudo gets
#                         setup-debian.sh's one-line refusal;
#   as a user with sudo:  scripts/demo.sh to the menu the first time (a UTF-8 locale: half blocks),
#                         scripts/test.sh killed while dpkg installs, then scripts/test.sh in
#                         full; the install into ~/.local and the Debian package.
#
# At the menu the check presses Ctrl+F5 and requires the terminal's screenshot to equal the
# headless snapshot of the menu. Each root is entered as a booted system's root is, not by chroot:
# it is the root of a mount namespace of its own (pivot_root), so that a user's programs may make
# user namespaces there, as Chromium's sandbox does. Needs root (debootstrap, namespaces, mounts).
# Options:
#   --cache DIR      where the root's tarball, downloaded packages and logs are kept
#                    (default ~/.cache/dromb-demo/fresh-debian)
#   --only root|user one of the two roots
#   --no-test-run    everything but the full scripts/test.sh (about 3 minutes instead of 17)
#   --keep           leave the roots in DIR/work/ for a look (unmounted)
set -euo pipefail
self=$(realpath "$0")
cd "$(dirname "$self")/.."
checkout=$PWD

cache=${XDG_CACHE_HOME:-$HOME/.cache}/dromb-demo/fresh-debian
only=""
test_run=1
keep=0
inside=0
[ "${1:-}" = --in-private-namespaces ] && { inside=1; shift; }
arguments=("$@")
while [ $# -gt 0 ]; do
  case "$1" in
    --cache) [ $# -ge 2 ] || { echo "fresh-debian-check: --cache needs a directory" >&2; exit 2; }; cache=$2; shift ;;
    --only)
      case "${2:-}" in root | user) only=$2 ;; *) echo "fresh-debian-check: --only takes root or user" >&2; exit 2 ;; esac
      shift ;;
    --no-test-run) test_run=0 ;;
    --keep) keep=1 ;;
    -h | --help) sed -n '2,/^set -euo/p' "$self" | sed '$d; s/^# \{0,1\}//'; exit 0 ;;
    *) echo "fresh-debian-check: unknown argument '$1' (see --help)" >&2; exit 2 ;;
  esac
  shift
done
cache=$(realpath -m "$cache")

if [ "$(id -u)" -ne 0 ]; then
  echo "fresh-debian-check: needs root (debootstrap, namespaces and mounts): run it as root or with sudo" >&2
  exit 1
fi

# The rest runs as the first process of a PID namespace and in a mount namespace of its own: the
# roots' mounts are seen by nothing else, and whichever way the check ends, the kernel ends every
# process it started and drops the mounts with the namespace. The trap below ends the roots first.
if [ "$inside" -eq 0 ]; then
  scripts/setup-debian.sh --fresh-check
  unshare --pid --fork --kill-child --mount --propagation private --mount-proc -- \
    "$self" --in-private-namespaces "${arguments[@]}" &
  namespaces=$!
  # unshare ignores TERM while it waits, so a TERM or HUP for the check goes to the check inside,
  # which ends its roots' processes and removes its work.
  trap 'pkill -TERM -P "$namespaces" || true' TERM HUP
  trap 'pkill -INT -P "$namespaces" || true' INT
  status=0
  # A signal ends a wait early: wait again until the check inside has ended.
  while kill -0 "$namespaces" 2>/dev/null; do
    status=0
    wait "$namespaces" || status=$?
  done
  exit "$status"
fi

started=$(date +%s)
mkdir -p "$cache/work" "$cache/apt-archives/partial" "$cache/logs"
# One check at a time uses a cache: its logs, work directories and downloaded packages are shared.
exec 9>"$cache/lock"
if ! flock -n 9; then
  echo "fresh-debian-check: waiting for the check that is using $cache to end"
  flock 9
fi
work=$(mktemp -d "$cache/work/run.XXXXXX")
logs=$cache/logs/latest
rm -rf "$logs"
mkdir -p "$logs"
passed=0
failed=0
timings=()

say() { echo "fresh-debian-check: $*"; }
seconds_since() { echo $(($(date +%s) - $1)); }

# --- Leaving: every process in the roots ended, their namespaces gone, the roots removed. ---

roots=()            # The roots' names, each a directory in $work.
declare -A holders  # A root's name -> the process that holds its mount namespace open.
root_namespace() { readlink "/proc/${holders[$1]}/ns/mnt" 2>/dev/null || true; }
root_processes() {  # The processes in root $1 (those in its mount namespace), but its holder.
  local namespace proc
  namespace=$(root_namespace "$1")
  [ -n "$namespace" ] || return 0
  for proc in /proc/[0-9]*; do
    [ "${proc#/proc/}" != "${holders[$1]}" ] && [ "$(readlink "$proc/ns/mnt" 2>/dev/null)" = "$namespace" ] &&
      echo "${proc#/proc/}"
  done
  return 0
}
end_root_processes() {  # Again and again, since a process can start another while it is ended.
  local pids
  for _ in $(seq 50); do
    pids=$(root_processes "$1")
    [ -z "$pids" ] && return 0
    # shellcheck disable=SC2086  # One process id a word.
    kill -KILL $pids 2>/dev/null || true
    sleep 0.1
  done
}
# Does a process in root $1 run a command line that matches the extended regular expression $2?
root_runs() {
  local pid
  for pid in $(root_processes "$1"); do
    tr '\0' ' ' 2>/dev/null <"/proc/$pid/cmdline" | grep -qE -- "$2" && return 0
  done
  return 1
}
# Ends root $1's processes, then its holder: its mount namespace, and every mount in it, go with
# the last of them. Nothing of the root is mounted out here, so removing it touches nothing else.
close_root() {
  [ -n "${holders[$1]:-}" ] || return 0
  end_root_processes "$1"
  kill -KILL "${holders[$1]}" 2>/dev/null || true
  wait "${holders[$1]}" 2>/dev/null || true
  unset "holders[$1]"
}
leave() {
  local status=$? root
  trap - EXIT INT TERM HUP
  for root in "${roots[@]}"; do close_root "$root"; done
  [ "$keep" -eq 1 ] || rm -rf "$work"
  exit "$status"
}
trap leave EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP

# Work directories of earlier runs, which were killed (the lock says none is running): nothing was
# ever mounted there outside their roots' namespaces, which died with them, so they only take room.
for stale in "$cache"/work/run.*; do
  [ "$stale" = "$work" ] || rm -rf "$stale"
done

# --- The minimal root, from this machine's own Debian mirror, cached as a tarball. ---

# The mirrors this machine's apt uses for Debian 12 (bookworm), and its proxy and checks of the
# archive's dates: the roots reach the archive the same way.
mirror=http://deb.debian.org/debian
security_mirror=http://deb.debian.org/debian-security
# shellcheck disable=SC2016  # apt's own placeholders, below.
while read -r uri suite; do
  case "$suite" in
    bookworm) mirror=${uri%/} ;;
    bookworm-security) security_mirror=${uri%/} ;;
  esac
done < <(apt-get indextargets --format '$(REPO_URI) $(RELEASE)' 'Created-By: Packages' 2>/dev/null | sort -u)
apt_network=$(apt-config dump | grep -E '^Acquire::((https?|ftp)::Proxy|Check-Valid-Until|Check-Date)' || true)
eval "$(apt-config shell http_proxy Acquire::http::Proxy)"
[ -n "${http_proxy:-}" ] && export http_proxy

tarball=$cache/bookworm-minbase-$(echo "$mirror" | md5sum | cut -c1-8).tar
# A root older than two weeks is made again, so that it stays what debootstrap gives today.
if [ -f "$tarball" ] && [ -n "$(find "$tarball" -mtime +14)" ]; then rm -f "$tarball"; fi
if [ ! -f "$tarball" ]; then
  say "making a minimal Debian 12 root with debootstrap from $mirror"
  t=$(date +%s)
  fresh=$work/debootstrap
  if ! debootstrap --variant=minbase bookworm "$fresh" "$mirror" >"$logs/debootstrap.log" 2>&1; then
    tail -20 "$logs/debootstrap.log"
    say "debootstrap failed (whole log: $logs/debootstrap.log)"
    exit 1
  fi
  tar -C "$fresh" --numeric-owner -cf "$tarball.partial" .
  mv "$tarball.partial" "$tarball"
  rm -rf "$fresh"
  timings+=("debootstrap (cached afterwards): $(seconds_since "$t") s")
fi

# Clones take the checkout's committed HEAD, as `git clone` of it would.
git -C "$checkout" bundle create "$work/checkout.bundle" HEAD 2>"$logs/bundle.log"

# A fresh root named $1 in the work directory, set up as the machine it stands for, in a mount
# namespace of its own.
make_root() {
  local root=$work/$1
  mkdir "$root"
  roots+=("$1")
  tar -C "$root" --numeric-owner -xf "$tarball"
  cp /etc/resolv.conf /etc/hosts "$root/etc/"
  cat >"$root/etc/apt/sources.list.d/debian.sources" <<EOF
Types: deb
URIs: $mirror
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb
URIs: $security_mirror
Suites: bookworm-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
  rm -f "$root/etc/apt/sources.list"
  [ -z "$apt_network" ] || echo "$apt_network" >"$root/etc/apt/apt.conf.d/90network-of-this-machine"
  # This machine's network re-signs TLS with an authority of its own, which Node.js (npm) must
  # trust; a user's machine needs nothing of the kind, so it is set here, not in the project.
  if [ -f "${NODE_EXTRA_CA_CERTS:-}" ]; then
    cp "$NODE_EXTRA_CA_CERTS" "$root/usr/local/share/ca-bundle-of-this-machine.crt"
    echo "export NODE_EXTRA_CA_CERTS=/usr/local/share/ca-bundle-of-this-machine.crt" \
      >"$root/etc/profile.d/ca-bundle-of-this-machine.sh"
  fi
  cp "$work/checkout.bundle" "$root/tmp/checkout.bundle"
  chmod 644 "$root/tmp/checkout.bundle"
  start_root_namespace "$1"
}

# Makes root $1 the root of a mount namespace of its own, as a booted system's root is: its
# processes are not chrooted, and so may make user namespaces (Linux refuses them to a chrooted
# process, and Chromium's sandbox needs one). A process waiting in the namespace holds it open;
# everything else enters it with nsenter. Its mounts are seen by nothing outside it.
start_root_namespace() {
  local root=$work/$1
  # shellcheck disable=SC2016  # Expanded by the namespace's shell.
  unshare --mount --propagation private -- /bin/sh -ec '
    root=$1
    mount --bind "$root" "$root"
    mount -t proc proc "$root/proc"
    mount -t sysfs sysfs "$root/sys"
    # The root keeps the device nodes debootstrap made; terminals and shared memory of its own.
    mount -t devpts -o newinstance,ptmxmode=0666,mode=0620,gid=5 devpts "$root/dev/pts"
    mount -t tmpfs -o mode=1777,nosuid,nodev tmpfs "$root/dev/shm"
    # Downloaded packages are kept between runs, which changes nothing that apt installs.
    mount --bind "$2" "$root/var/cache/apt/archives"
    # The old root is stacked on the new one and then taken off: only the root is left.
    cd "$root"
    pivot_root . .
    umount -l .
    cd /
    exec sleep infinity
  ' sh "$root" "$cache/apt-archives" </dev/null >"$logs/$1-namespace.log" 2>&1 9>&- &
  holders[$1]=$!
  # Ready once the shell has become the waiting process; one that failed is a zombie meanwhile.
  for _ in $(seq 200); do
    [ "$(cat "/proc/${holders[$1]}/comm" 2>/dev/null)" = sleep ] && return 0
    sleep 0.05
  done
  close_root "$1"
  sed 's/^/    /' "$logs/$1-namespace.log"
  fail "$1: the root's mount namespace could not be made (log: $logs/$1-namespace.log)"
  return 1
}

# Runs $3 in a login shell of user $2 in root $1, its output in the log $4; the exit code is
# returned. JOBS, when set here, goes to the scripts.
in_root() {
  local user=$2 command=$3 log=$logs/$4.log
  # In the background and waited for, so that a signal for the check is taken at once (bash keeps
  # a trap until the command in the foreground ends).
  nsenter --target "${holders[$1]}" --mount -- \
    /usr/sbin/runuser -l "$user" -c "${JOBS:+export JOBS=$JOBS; }$command" </dev/null >"$log" 2>&1 9>&- &
  wait "$!"
}

pass() { passed=$((passed + 1)); say "ok: $*"; }
fail() { failed=$((failed + 1)); say "FAILED: $*"; }
# Runs a step that must succeed: $1 root, $2 user, $3 what, $4 log name, $5 command.
step() {
  local t
  t=$(date +%s)
  if in_root "$1" "$2" "$5" "$4"; then
    pass "$3 ($(seconds_since "$t") s)"
    timings+=("$1: $3: $(seconds_since "$t") s")
  else
    tail -40 "$logs/$4.log" | sed 's/^/    /'
    fail "$3 (log: $logs/$4.log)"
    return 1
  fi
}

# Starts $3 in the background in root $1 as user $2 and ends every process in the root once the
# test `$4` (run here) holds, or after $5 seconds. Returns 0 if it was ended by the test.
kill_when() {
  local log=$6 t
  in_root "$1" "$2" "$3" "$log" 2>/dev/null &  # Quiet: bash would report its end as "Killed".
  local job=$!
  t=$(date +%s)
  until eval "$4"; do
    if ! kill -0 "$job" 2>/dev/null || [ "$(seconds_since "$t")" -ge "$5" ]; then
      wait "$job" || true
      return 1
    fi
    sleep 0.05
  done
  end_root_processes "$1"
  wait "$job" || true
  return 0
}

# Plays scripts/demo.sh in root $1 as user $2 with environment $3 up to the menu, in a tmux of
# this machine's (the root needs none) whose pane logs into the root. Presses Ctrl+F5 there and
# requires the picture to equal the headless snapshot of the menu, then Q and exit code 0. $4 names
# the logs; $5, when given, is a pattern the menu's screen must hold (half blocks).
demo_to_the_menu() {
  local root=$1 user=$2 environment=$3 name=$4 wanted=${5:-} home
  [ "$user" = root ] && home=/root || home=/home/$user
  local tmux=(tmux -S "$work/tmux.socket" -f /dev/null) t first=""
  echo "cd ~/dromb-demo && $environment scripts/demo.sh; echo \$? >/tmp/demo-exit-code" >"$work/$root/tmp/play-demo.sh"
  t=$(date +%s%N)
  "${tmux[@]}" new-session -d -x 160 -y 50 9>&- \
    "nsenter --target ${holders[$root]} --mount -- /usr/sbin/runuser -l $user -c 'sh /tmp/play-demo.sh'; sleep 3600"
  for _ in $(seq 1500); do  # Up to five minutes: the packages and the build come first.
    if [ "$("${tmux[@]}" display -p '#{alternate_on}')" = 1 ] && "${tmux[@]}" capture-pane -e -p | grep -q '48;'; then
      first=$((($(date +%s%N) - t) / 1000000))
      break
    fi
    sleep 0.2
  done
  if [ -z "$first" ]; then
    "${tmux[@]}" capture-pane -p -S -100 >"$logs/$name-pane.log"
    "${tmux[@]}" kill-server
    tail -30 "$logs/$name-pane.log" | sed 's/^/    /'
    fail "$name: scripts/demo.sh reached no picture in five minutes (screen: $logs/$name-pane.log)"
    return 1
  fi
  local seconds
  seconds=$(printf '%d.%d' $((first / 1000)) $((first % 1000 / 100)))
  timings+=("$root: scripts/demo.sh to the first picture: $seconds s")
  sleep 1
  "${tmux[@]}" capture-pane -e -p >"$logs/$name-menu-screen.log"
  "${tmux[@]}" send-keys C-F5
  local screenshot=$work/$root$home/dromb-demo/build/dromb-0001.png
  for _ in $(seq 50); do [ -s "$screenshot" ] && break; sleep 0.2; done
  "${tmux[@]}" send-keys q
  for _ in $(seq 50); do [ -s "$work/$root/tmp/demo-exit-code" ] && break; sleep 0.2; done
  "${tmux[@]}" capture-pane -p -S -100 >"$logs/$name-pane.log"
  "${tmux[@]}" kill-server
  in_root "$root" "$user" "cd ~/dromb-demo/build && DROMB_VIDEO=headless DROMB_SEED=1 DROMB_SCRIPT='wait shot:/tmp/menu.png q' ./dromb-demo" "$name-snapshot" || true
  cp "$screenshot" "$logs/$name-menu.png" 2>/dev/null || true
  local problems=()
  cmp -s "$screenshot" "$work/$root/tmp/menu.png" || problems+=("the Ctrl+F5 picture is not the menu")
  [ "$(cat "$work/$root/tmp/demo-exit-code" 2>/dev/null)" = 0 ] || problems+=("Q did not end it with exit code 0")
  if [ -n "$wanted" ] && ! grep -q "$wanted" "$logs/$name-menu-screen.log"; then problems+=("the menu's screen holds no $wanted"); fi
  if [ ${#problems[@]} -gt 0 ]; then
    fail "$name: ${problems[*]} (screen: $logs/$name-menu-screen.log, terminal: $logs/$name-pane.log)"
    return 1
  fi
  pass "$name: scripts/demo.sh showed the menu after $seconds s, Ctrl+F5 gave the menu's picture, Q ended it"
}

tests_need() { grep -q "$1" "$logs/$2.log" || { fail "$3"; return 1; }; }

# --- As root: after failed first runs. ---

check_as_root() {
  make_root root || return
  step root root "git and ca-certificates, the clone" root-clone \
    "apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends git ca-certificates >/dev/null && git -c advice.detachedHead=false clone -q /tmp/checkout.bundle ~/dromb-demo" || return
  # What an older scripts/demo.sh left: its packages without make, and a configure that failed.
  step root root "a build configured while make was missing (it fails, as it did)" root-old-run \
    "DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends g++ cmake pkg-config libpng-dev libgif-dev libsdl2-dev libchafa-dev >/dev/null && cd ~/dromb-demo && ! cmake -S . -B build -DCMAKE_BUILD_TYPE=Release && grep -q 'CMAKE_MAKE_PROGRAM.*NOTFOUND' build/CMakeCache.txt" || return
  if kill_when root root "cd ~/dromb-demo && scripts/demo.sh" \
    "root_runs root '^cmake (--fresh )?-S' && sleep 0.3" 600 root-demo-killed; then
    pass "scripts/demo.sh killed while it configured"
  else
    fail "scripts/demo.sh never reached its configure (log: $logs/root-demo-killed.log)"
    return
  fi
  demo_to_the_menu root root "DROMB_SEED=1" root-demo || return
  tests_need "the locale is not UTF-8" root-demo-pane "without a locale scripts/demo.sh gave no hint about UTF-8"
  step root root "help2man installed afterwards: the next build installs the manual page, and says ~/.local/bin is not on PATH" root-help2man \
    "DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends help2man >/dev/null && cd ~/dromb-demo && scripts/demo.sh --version && cmake --build build && cmake --install build --prefix ~/.local && test -s ~/.local/share/man/man6/dromb-demo.6.gz" || return
  tests_need "/root/.local/bin is not on PATH" root-help2man "the install into ~/.local said nothing about PATH"
  step root root "a user without sudo: setup-debian.sh refuses in one line" root-no-sudo \
    "useradd -m plain && install -m 755 ~/dromb-demo/scripts/setup-debian.sh /tmp/setup-debian.sh && runuser -u plain -- /tmp/setup-debian.sh --package 2>/tmp/refusal; code=\$?; cat /tmp/refusal; [ \$code -eq 1 ] && [ \$(wc -l </tmp/refusal) -eq 1 ] && grep -q 'sudo is not installed' /tmp/refusal" || return
}

# --- As a user with sudo: the first time, and scripts/test.sh after one killed mid-install. ---

check_as_user() {
  make_root user || return
  step user root "git, ca-certificates and sudo; a user in the sudo group" user-setup \
    "apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends git ca-certificates sudo >/dev/null && useradd -m -s /bin/bash -G sudo dromb && echo 'dromb ALL=(ALL) NOPASSWD: ALL' >/etc/sudoers.d/dromb && chmod 440 /etc/sudoers.d/dromb" || return
  step user dromb "the clone" user-clone "git -c advice.detachedHead=false clone -q /tmp/checkout.bundle ~/dromb-demo" || return
  demo_to_the_menu user dromb "LANG=C.UTF-8 DROMB_SEED=1" user-demo "[▀▄]" || return
  if kill_when user dromb "cd ~/dromb-demo && scripts/test.sh" \
    "root_runs user '^/usr/bin/dpkg .*--unpack' && sleep 3" 900 user-test-killed; then
    pass "scripts/test.sh killed while dpkg installed its packages"
    in_root user root "dpkg --audit" user-dpkg-audit || true
  else
    fail "scripts/test.sh never reached dpkg (log: $logs/user-test-killed.log)"
    return
  fi
  if [ "$test_run" -eq 1 ]; then
    # A stage that hangs ends the check with its log, not CI's time limit; the run takes 15 minutes.
    step user dromb "scripts/test.sh after the killed one: every stage passed" user-test \
      "cd ~/dromb-demo && timeout --kill-after=30 3600 scripts/test.sh" || return
    tests_need "tests passed, 0 tests failed" user-test "scripts/test.sh's output shows no passing ctest run"
    step user dromb "the browser tests ran on Debian's own Node.js" user-node \
      "node --version && dpkg-query -W -f '\${Version}\n' nodejs | grep -E '^18\.[0-9.]+\+dfsg'" || return
  fi
  step user dromb "the install into ~/.local, found on PATH at the next login" user-install \
    "cd ~/dromb-demo && cmake --build build && cmake --install build --prefix ~/.local" || return
  tests_need "/home/dromb/.local/bin is not on PATH" user-install "the install into ~/.local said nothing about PATH"
  step user dromb "at the next login ~/.local/bin is on PATH" user-next-login "command -v dromb-demo && dromb-demo --version" || return
  step user dromb "scripts/package.sh, the package installed with apt, the command in /usr/games" user-package \
    "cd ~/dromb-demo && scripts/package.sh && sudo DEBIAN_FRONTEND=noninteractive apt-get install -y -qq ./dromb-demo_*.deb >/dev/null && dpkg -L dromb-demo | grep -x /usr/games/dromb-demo && /usr/games/dromb-demo --version && case :\$PATH: in *:/usr/games:*) ;; *) false ;; esac" || return
}

[ "$only" = user ] || check_as_root || true
[ "$only" = root ] || check_as_user || true

say "times:"
for timing in "${timings[@]}"; do echo "  $timing"; done
echo "  whole check: $(seconds_since "$started") s (logs: $logs)"
echo "fresh-debian-check: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
