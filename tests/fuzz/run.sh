#!/usr/bin/env bash
# Builds the fuzz targets with clang (AddressSanitizer, UndefinedBehaviorSanitizer)
# and runs each for a bounded time. A crash or sanitizer report fails the run.
#
#   tests/fuzz/run.sh [SECONDS [FILTER]]
#
# SECONDS per target: the first argument, else ZENOD_FUZZ_SECONDS, else 30
# (a long run by hand: tests/fuzz/run.sh 600). FILTER: only the targets
# whose name contains it (tests/fuzz/run.sh 600 emulator). The build folder
# is ZENOD_FUZZ_BUILD (default build-fuzz), built with ZENOD_FUZZ_JOBS jobs
# (default: every core). ZENOD_FUZZ_SEED fixes the fuzzers' random seed:
# 1 unless set, so that a short run starting from the committed seeds
# explores the same inputs on every machine; 0 gives a new seed each run
# (for long runs by hand).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
seconds=${1:-${ZENOD_FUZZ_SECONDS:-30}}
filter=${2:-}
build=${ZENOD_FUZZ_BUILD:-$root/build-fuzz}
jobs=${ZENOD_FUZZ_JOBS:-$(nproc)}
if ! [[ $seconds =~ ^[1-9][0-9]*$ ]]; then
  echo "usage: $0 [SECONDS [FILTER]]  (SECONDS a whole number above 0, not '$seconds')" >&2
  exit 2
fi

targets=()
for source in "$root"/tests/fuzz/*_fuzz.cpp; do
  name=$(basename "$source" .cpp)
  [[ $name == *"$filter"* ]] && targets+=("$name")
done
if [ ${#targets[@]} -eq 0 ]; then
  echo "no fuzz target's name contains '$filter'" >&2
  exit 2
fi

CC=clang-14 CXX=clang++-14 cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DZENOD_FUZZ=ON -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined" >/dev/null
cmake --build "$build" -j "$jobs" --target "${targets[@]}"
# The longest input of a target whose reader takes more than libFuzzer's
# default 4096 bytes: up to the reader's own size limit, so that whatever it
# would read is tried (the safety companion: MaxSafetyFileBytes, 16 MiB).
max_len_for() {
  case $1 in
    safety_file_fuzz) echo $((16 << 20)) ;;
    *) echo 0 ;;
  esac
}

for name in "${targets[@]}"; do
  corpus="$build/corpus/$name"
  max_len=()
  [ "$(max_len_for "$name")" != 0 ] && max_len=(-max_len="$(max_len_for "$name")")
  mkdir -p "$corpus"
  seeds=()
  [ -d "$root/tests/fuzz/seeds/$name" ] && seeds=("$root/tests/fuzz/seeds/$name")
  echo "fuzzing $name for ${seconds}s"
  "$build/tests/fuzz/$name" -seed="${ZENOD_FUZZ_SEED:-1}" -max_total_time="$seconds" "${max_len[@]}" \
    -malloc_limit_mb=512 -rss_limit_mb=2048 \
    -print_final_stats=1 "$corpus" "${seeds[@]}" 2>"$build/$name.log" || { tail -n 60 "$build/$name.log"; exit 1; }
  grep -E '^(stat::number_of_executed_units|stat::average_exec_per_sec|stat::peak_rss_mb|Done)' "$build/$name.log" || true
done
echo "fuzz targets run: ${#targets[@]}"
