#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang 14 (AddressSanitizer, UndefinedBehaviorSanitizer,
# the whole build instrumented for coverage) in a build directory of their own, and runs each
# target in turn. Crashes land in <build>/fuzz-out/<target>/; every input that found a fault
# belongs in a regression test of the normal suite.
#
# Usage: scripts/fuzz.sh [seconds per target] [target...]
#   FUZZ_BUILD   build directory            (default: build-fuzz)
#   FUZZ_JOBS    parallel fuzzing processes  (default: 2, the machine is shared)
#   FUZZ_RUNS    stop a target after this many runs instead of the time (per process)
set -euo pipefail
cd "$(dirname "$0")/.."
SECONDS_PER_TARGET=${1:-600}
shift || true
TARGETS=("$@")
if [ ${#TARGETS[@]} -eq 0 ]; then
  TARGETS=(fuzz_stream fuzz_chartfile fuzz_avi fuzz_ini fuzz_html fuzz_workbook)
fi
BUILD=${FUZZ_BUILD:-build-fuzz}
JOBS=${FUZZ_JOBS:-2}

bash scripts/install-deps.sh clang-14 >/dev/null
if [ ! -f "$BUILD/CMakeCache.txt" ]; then
  CC=clang-14 CXX=clang++-14 cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DOSTRILO_FUZZ=ON -DOSTRILO_BUILD_TESTS=OFF -DOSTRILO_BUILD_BENCH=OFF \
    -DCMAKE_C_FLAGS="-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer" \
    -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer"
fi
cmake --build "$BUILD" -j "${FUZZ_BUILD_JOBS:-4}" --target "${TARGETS[@]}"

OUT="$BUILD/fuzz-out"
mkdir -p "$OUT"
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0:allocator_may_return_null=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
for t in "${TARGETS[@]}"; do
  corpus="$OUT/$t/corpus"
  mkdir -p "$corpus"
  # Chart files start from one file per registered series, function and tool class.
  if [ "$t" = fuzz_chartfile ] && [ -z "$(ls -A "$corpus")" ]; then
    KIV_FUZZ_WRITE_SEEDS="$corpus" "$BUILD/fuzz/$t"
  fi
  limit=(-max_total_time="$SECONDS_PER_TARGET")
  if [ -n "${FUZZ_RUNS:-}" ]; then limit=(-runs="$FUZZ_RUNS"); fi
  echo "== $t: ${limit[*]}, $JOBS processes"
  (cd "$OUT/$t" && "../../fuzz/$t" "${limit[@]}" -jobs="$JOBS" -workers="$JOBS" -timeout=20 -rss_limit_mb=3072 \
     -max_len=65536 -print_final_stats=1 corpus) || echo "== $t found a fault: see $OUT/$t"
  # Each process logs its count of runs; their sum is the target's.
  runs=$(grep -h "stat::number_of_executed_units" "$OUT/$t"/fuzz-*.log 2>/dev/null | awk '{s+=$2} END {print s+0}')
  echo "== $t: $runs runs"
done
