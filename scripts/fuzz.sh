#!/usr/bin/env bash
# Builds the libFuzzer harnesses with clang into build-fuzz/ and runs one, or all in turn, for
# a number of seconds each: scripts/fuzz.sh [NAME|all] [SECONDS]. The seeds in fuzz/corpus/NAME
# are read, never changed; what the fuzzer learns collects in build-fuzz/corpus/NAME, a crash in
# build-fuzz/artifacts/ (and the script fails). Names: driver_file script settings terminal_keys
# probe_reply_parser web_keys trace_text raster command_line.
set -euo pipefail
cd "$(dirname "$0")/.."

harnesses=(driver_file script settings terminal_keys probe_reply_parser web_keys trace_text raster command_line)
name=${1:-all}
seconds=${2:-20}
case "$seconds" in ''|*[!0-9]*) echo "fuzz: SECONDS must be a whole number, got '$seconds'" >&2; exit 2 ;; esac
if [ "$name" != all ] && [[ ! " ${harnesses[*]} " =~ " $name " ]]; then
  echo "fuzz: unknown harness '$name' (expected all or one of: ${harnesses[*]})" >&2
  exit 2
fi
[ "$name" = all ] || harnesses=("$name")

scripts/setup-debian.sh --tests
cmake -S fuzz -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build build-fuzz -j8 >/dev/null

mkdir -p build-fuzz/artifacts
for harness in "${harnesses[@]}"; do
  echo "== fuzz $harness for ${seconds}s"
  mkdir -p "build-fuzz/corpus/$harness"
  # A unit slower than the time limit is a fault too: every input's cost is bounded.
  log="build-fuzz/$harness.log"
  status=0
  UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
    "build-fuzz/${harness}_fuzz" "build-fuzz/corpus/$harness" "fuzz/corpus/$harness" \
    -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=2048 -print_final_stats=1 \
    -artifact_prefix="build-fuzz/artifacts/$harness-" >"$log" 2>&1 || status=$?
  grep -E "^#[0-9]+.*(DONE|cov:)" "$log" | tail -1 || true
  grep -E "^stat::number_of_executed_units" "$log" || true
  if [ "$status" -ne 0 ]; then
    grep -E "ERROR|SUMMARY|runtime error|Test unit written|ALARM" "$log" >&2 || true
    echo "fuzz: $harness found a fault (log: $log; input in build-fuzz/artifacts/)" >&2
    exit 1
  fi
done
