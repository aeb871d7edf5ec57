#!/usr/bin/env bash
# Runs the libFuzzer targets of fuzz/, built with clang 14 (AddressSanitizer,
# UndefinedBehaviorSanitizer, the whole build instrumented for coverage) in the build folder of
# scripts/sanitize.sh, one target after another. Crashes land in <build>/fuzz-out/<target>/;
# every input that found a fault belongs in a regression test of the normal suite.
#
# Usage: scripts/fuzz.sh [seconds per target] [target...]
#   FUZZ_BUILD   build directory            (default: build-sanitize, shared with scripts/sanitize.sh)
#   FUZZ_JOBS    parallel fuzzing processes  (default: 2, the machine is shared)
#   FUZZ_RUNS    also stop a target after this many runs (per process)
#   FUZZ_BUILD_JOBS  compile jobs            (default: 3)
#   FUZZ_SKIP_BUILD=1  run the targets as built (while another build runs in the same folder)
#   FUZZ_DETECT_LEAKS=1  let libFuzzer look for leaks (runs inputs twice)
set -euo pipefail
cd "$(dirname "$0")/.."
here="$(pwd)"
SECONDS_PER_TARGET=${1:-600}
shift || true
TARGETS=("$@")
if [ ${#TARGETS[@]} -eq 0 ]; then
  TARGETS=(fuzz_stream fuzz_chartfile fuzz_avi fuzz_ini fuzz_html fuzz_workbook)
fi
BUILD=${FUZZ_BUILD:-build-sanitize}
JOBS=${FUZZ_JOBS:-2}

if [ -z "${FUZZ_SKIP_BUILD:-}" ]; then
  if [ ! -f "$BUILD/CMakeCache.txt" ]; then bash scripts/sanitize.sh --configure "$BUILD"; fi
  cmake --build "$BUILD" -j "${FUZZ_BUILD_JOBS:-3}" --target "${TARGETS[@]}"
fi

# The first corpus of a target: files of the test fixtures, or files the target writes itself.
# Targets that pick their mode by the first byte get the fixtures with that byte in front.
seed() {
  local t=$1 corpus=$2 f
  case $t in
    fuzz_chartfile) FUZZ_BUILD="$BUILD" bash scripts/fuzz-seeds.sh "$corpus" ;;
    fuzz_stream)
      # 0: binary read, 2: binary to text and back
      for f in tests/classes/data/*.bin; do
        { printf '\000'; cat "$f"; } > "$corpus/read_$(basename "$f")"
        { printf '\002'; cat "$f"; } > "$corpus/text_$(basename "$f")"
      done ;;
    fuzz_avi) KIV_FUZZ_WRITE_SEEDS="$corpus" "$BUILD/fuzz/$t" ;;
    fuzz_workbook) for f in tests/*/data/*.xls; do cp "$f" "$corpus/"; done ;;
    fuzz_ini | fuzz_html) cp fuzz/seeds/"${t#fuzz_}"/* "$corpus/" ;;
  esac
}

# The size of a corpus; for chart files also the classes it reaches: a class counts when its
# name stands in a file of the corpus (class names are plain bytes in both file forms), first
# among all files, then among the inputs the fuzzer added itself (named by their SHA-1).
report_corpus() {
  local t=$1 corpus=$2 c all=0 any=0 added=0
  echo "== $t: corpus of $(ls "$corpus" | wc -l) files, $(ls "$corpus" | grep -cE '^[0-9a-f]{40}$') added by the fuzzer"
  [ "$t" = fuzz_chartfile ] || return 0
  local new=()
  mapfile -t new < <(cd "$corpus" && ls | grep -E '^[0-9a-f]{40}$' || true)
  for c in $(ls "$corpus" | sed -nE 's/^(series|tool)[0-9]+_(.*)\.kiv$/\2/p' | sed 's/\.txt$//' | tr '_' '\n' | sort -u); do
    all=$((all + 1))
    if grep -rqF -- "$c" "$corpus"; then any=$((any + 1)); fi
    if [ ${#new[@]} -gt 0 ] && (cd "$corpus" && grep -qF -- "$c" "${new[@]}"); then added=$((added + 1)); fi
  done
  echo "== $t: $any of $all sample classes named in the corpus, $added in inputs the fuzzer added"
}

OUT="$BUILD/fuzz-out"
mkdir -p "$OUT"
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0:allocator_may_return_null=1}
# Leaks are not looked for here (the suite under scripts/sanitize.sh does): without this libFuzzer
# still runs every input whose allocations and frees differ a second time to look for one, which
# took about a third of each chart file's run (caches of fonts and texts fill on the first draws).
LEAKS=${FUZZ_DETECT_LEAKS:-0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
for t in "${TARGETS[@]}"; do
  corpus="$OUT/$t/corpus"
  mkdir -p "$corpus"
  if [ -z "$(ls -A "$corpus")" ]; then seed "$t" "$here/$corpus"; fi
  limit=(-max_total_time="$SECONDS_PER_TARGET")
  if [ -n "${FUZZ_RUNS:-}" ]; then limit+=(-runs="$FUZZ_RUNS"); fi
  echo "== $t: ${limit[*]}, $JOBS processes"
  rm -f "$OUT/$t"/fuzz-*.log
  (cd "$OUT/$t" && "$here/$BUILD/fuzz/$t" "${limit[@]}" -jobs="$JOBS" -workers="$JOBS" -timeout=10 -rss_limit_mb=2048 -detect_leaks="$LEAKS" \
     -max_len=65536 -print_final_stats=1 corpus) || true
  # An interrupted run also ends with a failure: only a kept input means a fault.
  if ls "$OUT/$t" | grep -qE '^(crash|leak|timeout|oom|slow-unit)-'; then echo "== $t found a fault: see $OUT/$t"; fi
  # Each process logs its count of runs; their sum is the target's.
  runs=$(grep -h "stat::number_of_executed_units" "$OUT/$t"/fuzz-*.log 2>/dev/null | awk '{s+=$2} END {print s+0}')
  echo "== $t: $runs runs"
  report_corpus "$t" "$OUT/$t/corpus"
done
