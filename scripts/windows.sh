#!/usr/bin/env bash
# The demo for 64-bit Windows, cross-compiled here with MinGW-w64: installs the cross compiler and
# Wine, builds SDL2, zlib, libpng and giflib for Windows from Debian's own source packages (once:
# they are cached, keyed by their versions), cross-builds dromb-demo.exe from the same sources with
# the same warnings-as-errors, and packs dromb-demo-VERSION-win64.zip in the top directory.
#
#   scripts/windows.sh          the zip
#   scripts/windows.sh --test   the zip, then the tests under Wine: the unit and program tests
#                               cross-compiled, and the .exe against the native build's demo
#
# DROMB_WINDOWS_CACHE (default ~/.cache/dromb-demo/windows) keeps the sources and libraries;
# JOBS sets the build's parallelism.
set -euo pipefail
cd "$(dirname "$0")/.."
top=$PWD

testing=0
case "${1:-}" in
  "") ;;
  --test) testing=1 ;;
  *) echo "windows: unknown option '$1' (expected --test)" >&2; exit 2 ;;
esac

started=$SECONDS
jobs=${JOBS:-$(nproc)}
triple=x86_64-w64-mingw32
cache=${DROMB_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/dromb-demo/windows}
mkdir -p "$cache"

scripts/setup-debian.sh --windows
# The tests drive the window on a private X server with xdotool, as the native ones do.
if [ "$testing" -eq 1 ]; then scripts/setup-debian.sh --tests; fi

# One run at a time fetches and builds in a cache: another waits for it, then finds its libraries.
exec 8>"$cache/.lock"
flock 8

# Debian's source packages through a private sources list, lists directory and cache: the deb
# lines of the machine's own set-up (the same archive, its proxy settings included) as deb-src,
# with the machine's apt configuration left exactly as it was.
apt_dir=$cache/apt
apt_options=(-q -o "Dir::Etc::SourceList=$apt_dir/sources.list" -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d"
             -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache")
if [ "$(id -u)" -eq 0 ]; then apt_options+=(-o APT::Sandbox::User=root); fi  # _apt may not enter $HOME.
prepare_source_list() {
  mkdir -p "$apt_dir/sources.list.d" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
  : >"$apt_dir/sources.list"
  rm -f "$apt_dir/sources.list.d/"*
  local file
  for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    if [ -f "$file" ]; then sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$file" >>"$apt_dir/sources.list"; fi
  done
  for file in /etc/apt/sources.list.d/*.sources; do
    if [ -f "$file" ]; then sed -E 's/^Types:.*/Types: deb-src/' "$file" >"$apt_dir/sources.list.d/$(basename "$file")"; fi
  done
}

lists_updated=0
update_lists() {
  [ "$lists_updated" -eq 1 ] && return
  prepare_source_list
  apt-get "${apt_options[@]}" update >/dev/null
  lists_updated=1
}

# The newest version of a source package the archive offers.
source_version() {
  update_lists
  apt-cache "${apt_options[@]}" showsrc "$1" | sed -n 's/^Version: //p' | sort -V | tail -1
}

# Unpacks (once) the source package at that version; prints its directory.
unpacked_source() {
  local name=$1 version=$2 directory=$cache/sources/$1_$2
  if [ ! -f "$directory/.unpacked" ]; then
    update_lists
    rm -rf "$directory" && mkdir -p "$directory"
    (cd "$directory" && apt-get "${apt_options[@]}" source "$name=$version" >/dev/null 2>&1) ||
      { echo "windows: cannot fetch the source package $name $version" >&2; exit 1; }
    touch "$directory/.unpacked"
  fi
  find "$directory" -mindepth 1 -maxdepth 1 -type d | head -1
}

# The versions decide the cache key, with the compiler's and this script's library recipe: a
# newer security release or compiler builds the libraries anew. The versions are looked up once
# a day at most (the archive's lists are fetched for that).
versions_file=$cache/versions
if [ ! -f "$versions_file" ] || [ -n "$(find "$versions_file" -mmin +1440)" ]; then
  {
    for package in libsdl2 zlib libpng1.6 giflib; do echo "$package $(source_version "$package")"; done
  } >"$versions_file.new"
  mv "$versions_file.new" "$versions_file"
fi
recipe=$(sed -n '/^# --- libraries ---$/,/^# --- end of libraries ---$/p' "$top/scripts/windows.sh")
compiler=$($triple-g++-posix --version | head -1)
key=$( (cat "$versions_file"; echo "$compiler"; echo "$recipe") | sha256sum | cut -c1-16)
prefix=$cache/prefix-$key

# --- libraries ---
# Static libraries, so that dromb-demo.exe is one file that needs no DLL beside it.
cross_cmake=(-G "Unix Makefiles" -DCMAKE_TOOLCHAIN_FILE="$top/cmake/mingw-w64-x86_64.cmake"
             -DDROMB_WINDOWS_PREFIX="$prefix" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix")
build_libraries() {
  local work=$cache/work-$key
  rm -rf "$work" "$prefix.partial"
  mkdir -p "$work" "$prefix.partial"/{include,lib}
  local package source
  for package in zlib giflib libpng1.6 libsdl2; do  # libpng needs zlib.
    source=$(unpacked_source "$package" "$(awk -v name="$package" '$1 == name { print $2 }' "$versions_file")")
    case "$package" in
      zlib)
        # zlib and giflib are a handful of C files each: compiled directly, as their makefiles would.
        mkdir -p "$work/zlib"
        (cd "$work/zlib" &&
          for file in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate inftrees \
                      trees uncompr zutil; do
            echo "$triple-gcc-posix -O2 -c $source/$file.c -o $file.o"
          done | xargs -P "$jobs" -I{} sh -c {} &&
          $triple-gcc-ar-posix rcs "$prefix.partial/lib/libz.a" ./*.o)
        cp "$source/zlib.h" "$source/zconf.h" "$prefix.partial/include/"
        ;;
      giflib)
        mkdir -p "$work/giflib"
        (cd "$work/giflib" &&
          for file in dgif_lib egif_lib gifalloc gif_err gif_font gif_hash openbsd-reallocarray quantize; do
            echo "$triple-gcc-posix -O2 -c $source/$file.c -o $file.o"
          done | xargs -P "$jobs" -I{} sh -c {} &&
          $triple-gcc-ar-posix rcs "$prefix.partial/lib/libgif.a" ./*.o)
        cp "$source/gif_lib.h" "$prefix.partial/include/"
        ;;
      libpng1.6)
        cmake -S "$source" -B "$work/libpng" "${cross_cmake[@]}" -DDROMB_WINDOWS_PREFIX="$prefix.partial" \
          -DCMAKE_INSTALL_PREFIX="$prefix.partial" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF \
          -DPNG_EXECUTABLES=OFF -DZLIB_LIBRARY="$prefix.partial/lib/libz.a" \
          -DZLIB_INCLUDE_DIR="$prefix.partial/include" >/dev/null
        cmake --build "$work/libpng" -j"$jobs" --target install >/dev/null
        ;;
      libsdl2)
        # No SDL_main: the program keeps its own main(), and the console that shows its messages.
        cmake -S "$source" -B "$work/sdl2" "${cross_cmake[@]}" -DDROMB_WINDOWS_PREFIX="$prefix.partial" \
          -DCMAKE_INSTALL_PREFIX="$prefix.partial" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
          -DSDL2_DISABLE_SDL2MAIN=ON >/dev/null
        cmake --build "$work/sdl2" -j"$jobs" --target install >/dev/null
        ;;
    esac
  done
  rm -rf "$work"
  mv "$prefix.partial" "$prefix"
}
# --- end of libraries ---

if [ -d "$prefix" ]; then
  echo "== Windows libraries: cached in $prefix"
else
  echo "== Windows libraries: building $(tr '\n' ' ' <"$versions_file")from Debian's sources"
  build_libraries
  echo "   built in $((SECONDS - started)) s"
fi

# GoogleTest for the tests that run under Wine, from the sources Debian's libgtest-dev ships.
gtest_prefix=
if [ "$testing" -eq 1 ]; then
  gtest_version=$(dpkg-query -W -f='${Version}' googletest)
  gtest_prefix=$cache/googletest-$(echo "$gtest_version $compiler" | sha256sum | cut -c1-16)
  if [ ! -d "$gtest_prefix" ]; then
    echo "== GoogleTest $gtest_version for Windows"
    rm -rf "$cache/googletest-work" "$gtest_prefix.partial"
    cmake -S /usr/src/googletest -B "$cache/googletest-work" "${cross_cmake[@]}" \
      -DCMAKE_INSTALL_PREFIX="$gtest_prefix.partial" -DBUILD_GMOCK=OFF -Dgtest_disable_pthreads=OFF >/dev/null
    cmake --build "$cache/googletest-work" -j"$jobs" --target install >/dev/null
    rm -rf "$cache/googletest-work"
    mv "$gtest_prefix.partial" "$gtest_prefix"
  fi
fi
flock -u 8
exec 8>&-

# The tests' own Wine prefix, made anew for each run, and a wineserver kept for the run, so that
# each test's process starts at once. The prefix is made whole first (about 8 s: wineboot goes on
# after it returns, and a window opened meanwhile waits for it). The server and the services it
# starts are given no output of ours to hold: a test runner waits for its pipes.
if [ "$testing" -eq 1 ]; then
  wine=/usr/lib/wine/wine64
  wine_home=$(mktemp -d "${TMPDIR:-/tmp}/dromb-wine-XXXXXX")
  # Wine's server keeps its socket in a directory under TMPDIR: under the run's, gone with it.
  mkdir -p "$wine_home/tmp"
  export WINEPREFIX=$wine_home/prefix WINEDEBUG=-all TMPDIR=$wine_home/tmp
  trap '/usr/lib/wine/wineserver64 -k >/dev/null 2>&1 || true; rm -rf "$wine_home"' EXIT
  # Without .NET and the HTML engine, which would offer to download themselves.
  export WINEDLLOVERRIDES="mscoree,mshtml="
  # Wine names the files it makes in the locale's encoding: the tests' Unicode names need UTF-8
  # (a minimal system sets no locale at all).
  case "${LC_ALL:-${LC_CTYPE:-${LANG:-}}}" in *[Uu][Tt][Ff]-8* | *[Uu][Tt][Ff]8*) ;; *) export LC_ALL=C.UTF-8 ;; esac
  mkdir -p "$WINEPREFIX"
  "$wine" wineboot --init </dev/null >/dev/null 2>&1
  /usr/lib/wine/wineserver64 -w
  /usr/lib/wine/wineserver64 -p </dev/null >/dev/null 2>&1
  "$wine" cmd /c exit </dev/null >/dev/null 2>&1  # Its services, started now, hold no pipe of a test.
  echo "== Wine prefix for the tests made in $WINEPREFIX"
fi

echo "== dromb-demo.exe"
build=build-windows
cmake -S . -B "$build" "${cross_cmake[@]}" -DCMAKE_INSTALL_PREFIX="$top/$build/install" \
  -DDROMB_WINDOWS_PREFIX="$prefix${gtest_prefix:+;$gtest_prefix}" \
  -DDROMB_WERROR=ON -DDROMB_TESTS=$([ "$testing" -eq 1 ] && echo ON || echo OFF) -DDROMB_BENCHMARKS=OFF >/dev/null
cmake --build "$build" -j"$jobs"

# The zip: the program (without its symbols), the driver file, a README and the libraries' licences.
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
name=dromb-demo-$version-win64
stage=$build/package/$name
rm -rf "$build/package" && mkdir -p "$stage"
$triple-strip -o "$stage/dromb-demo.exe" "$build/dromb-demo.exe"
cp drivers/SVGA256.BGI "$stage/"
crlf() { sed 's/$/\r/'; }  # Notepad and every other Windows reader want CRLF line ends.
sed "s/@VERSION@/$version/g" packaging/windows/README.txt | crlf >"$stage/README.txt"
{
  echo "dromb-demo.exe has these libraries built in. Their licences follow."
  for package in libsdl2:LICENSE.txt zlib:LICENSE libpng1.6:LICENSE giflib:COPYING; do
    source=$(unpacked_source "${package%%:*}" "$(awk -v name="${package%%:*}" '$1 == name { print $2 }' "$versions_file")")
    printf '\n==== %s (%s)\n\n' "$(basename "$source")" "${package#*:}"
    if [ -f "$source/${package#*:}" ]; then cat "$source/${package#*:}"; else cat "$source/debian/copyright"; fi
  done
} | crlf >"$stage/LICENSES.txt"
rm -f "$name.zip"
(cd "$build/package" && cmake -E tar cf "$top/$name.zip" --format=zip "$name")
echo "== $name.zip ($(du -k "$name.zip" | cut -f1) KiB) in $((SECONDS - started)) s"

[ "$testing" -eq 1 ] || exit 0

echo "== the Windows build's unit and program tests, under Wine"
tests_started=$SECONDS
# Each test is a Wine process of its own; one that Wine fails to start (seen once in some three
# thousand: 0.00 s and not a line of output) is given a second start. A test that fails twice
# still fails the run.
ctest --test-dir "$build" -j"$jobs" --output-on-failure --repeat until-pass:2

# dromb-demo.exe held to the native demo: the native build's own tests program drives both, in a
# session of its own (each window test starts one again: Wine binds its desktop process to the X
# display of the program that started it).
echo "== dromb-demo.exe against the native demo, under Wine"
/usr/lib/wine/wineserver64 -k && /usr/lib/wine/wineserver64 -w
/usr/lib/wine/wineserver64 -p </dev/null >/dev/null 2>&1
native=${DROMB_NATIVE_BUILD:-build}
if [ ! -f "$native/CMakeCache.txt" ]; then
  cmake -S . -B "$native" -DDROMB_WERROR=ON -DDROMB_TESTS=ON -DDROMB_BENCHMARKS=OFF >/dev/null
fi
cmake --build "$native" -j"$jobs" --target dromb-demo dromb-wine-tests
DROMB_WINDOWS_BUILD=$top/$build DROMB_WINE=$wine "$native/tests/dromb-wine-tests"
echo "== Windows tests passed in $((SECONDS - tests_started)) s; the whole Windows stage took $((SECONDS - started)) s"
