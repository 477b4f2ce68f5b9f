#!/usr/bin/env bash
# Builds the Debian package dromb-demo_VERSION_amd64.deb into the repository's top directory:
# a Release build in build-package/ with Debian's own hardening flags, packed by CPack (the
# dependencies computed by dpkg-shlibdeps), then checked by lintian, which must find no error,
# and its desktop entry by desktop-file-validate.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup-debian.sh --package
# dpkg-buildflags gives the flags Debian packages are built with, every hardening included;
# CMake reads no CPPFLAGS, so the preprocessor's (_FORTIFY_SOURCE) join the compiler's.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
CXXFLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
  LDFLAGS=$(dpkg-buildflags --get LDFLAGS) \
  cmake -S . -B build-package -DCMAKE_BUILD_TYPE=Release -DDROMB_TESTS=OFF -DDROMB_BENCHMARKS=OFF >/dev/null
cmake --build build-package -j"$(nproc)" --target dromb-demo manual_page changelog
(cd build-package && cpack -G DEB -B "$PWD/packages" >/dev/null)
deb=$(ls build-package/packages/dromb-demo_*_amd64.deb)
cp "$deb" .
deb=$(basename "$deb")
echo "package: $deb ($(du -k "$deb" | cut -f1) KiB)"
dpkg-deb --field "$deb" Depends
desktop-file-validate packaging/dromb-demo.desktop
# lintian exits non-zero on errors; its warnings and notes are shown, not fatal.
lintian --tag-display-limit 0 "$deb" && echo "lintian: no errors"
