#!/usr/bin/env bash
# Regenerates the README's gallery: headless runs of the demo, with a fixed
# seed, that stop at each picture (the wipe halfway through its sweep) and write it as an
# indexed PNG.
set -euo pipefail
cd "$(dirname "$0")/.."

[ -f build/CMakeCache.txt ] || cmake -S . -B build -DDROMB_TESTS=OFF -DDROMB_BENCHMARKS=OFF >/dev/null
cmake --build build -j"$(nproc)" --target dromb-demo >/dev/null
out="$PWD/docs/images"
mkdir -p "$out"

shoot() {
  (cd build && DROMB_VIDEO=headless DROMB_SEED=1 DROMB_SCRIPT="$1" ./dromb-demo)
}

shoot "wait shot:$out/main-menu.png a wait shot:$out/tiny-intro.png x \
b wait shot:$out/color-chart.png x c +1200 shot:$out/text-glow.png x \
e +3000 shot:$out/sprite-movement.png wait f wait shot:$out/text-movement.png x \
d wait shot:$out/fades-menu.png q wait q"
shoot "d wait a +3000 shot:$out/color-fade.png b +3000 shot:$out/gray-fade.png \
c +900 shot:$out/wipe-fade.png wait d +3000 shot:$out/weird-wipe.png \
e wait shot:$out/circle-fade.png x f wait shot:$out/bw-circle-fade.png x \
g +3000 shot:$out/pixel-fade.png q wait q"
shoot "q +100 shot:$out/the-end.png"
echo "snapshots written to docs/images"
