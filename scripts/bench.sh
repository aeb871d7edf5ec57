#!/usr/bin/env bash
# Builds the benchmarks (optimised, tests off) and runs every one of them. Each benchmark measures
# against a baseline in the same run and prints one line per target,
#   RATIO <name> <measured> <= <target>
# and the summary at the end lists them all, so runs can be compared from day to day and machine to
# machine. Exit status 1 when a benchmark fails to run or a ratio misses its target.
# Usage: scripts/bench.sh [build-dir] [name-filter]   (BENCH_JOBS: build jobs; BENCH_CORES: the
# cores the fast-line benchmark is pinned to, as taskset takes them)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$here/build-bench}"
filter="${2:-}"
jobs="${BENCH_JOBS:-4}"

cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DOSTRILO_BUILD_BENCH=ON -DOSTRILO_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j "$jobs" --target ostrilo_benchmarks

export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
# The fast-line benchmark compares times of a few milliseconds that depend on which core runs
# them and on the scheduler moving the process between cores (its caches go cold on each move):
# unpinned, its memory-bound ratios come out a fifth higher on a busy machine. It runs pinned to
# two cores (the last two, or BENCH_CORES), as its targets were set; without taskset, unpinned.
pin=()
if command -v taskset >/dev/null 2>&1; then
  cores="${BENCH_CORES:-}"
  if [[ -z "$cores" ]]; then
    # The last two of the cores this script may run on.
    allowed=()
    IFS=, read -ra parts <<<"$(taskset -cp $$ | sed 's/.*: *//')"
    for part in "${parts[@]}"; do
      if [[ "$part" == *-* ]]; then
        for ((c = ${part%-*}; c <= ${part#*-}; ++c)); do allowed+=("$c"); done
      else
        allowed+=("$part")
      fi
    done
    n=${#allowed[@]}
    if (( n >= 2 )); then cores="${allowed[n - 2]},${allowed[n - 1]}"; elif (( n == 1 )); then cores="${allowed[0]}"; fi
  fi
  [[ -n "$cores" ]] && pin=(taskset -c "$cores")
fi
ratios=()
failed=0
while IFS=$'\t' read -r kind name what args; do
  [[ -z "$kind" ]] && continue
  [[ -n "$filter" && "$name" != *"$filter"* ]] && continue
  if [[ "$kind" == skip ]]; then
    echo "== $name: skipped, $what"
    continue
  fi
  echo "== $name"
  out="$(mktemp)"
  run=("$what")
  [[ "$name" == bench_fastline && ${#pin[@]} -gt 0 ]] && run=("${pin[@]}" "$what")
  # shellcheck disable=SC2086
  if ! "${run[@]}" $args | tee "$out"; then
    echo "== $name: FAILED"
    failed=1
  fi
  if ! grep -q '^RATIO ' "$out"; then
    echo "== $name: printed no RATIO line"
    failed=1
  fi
  while read -r line; do ratios+=("$line"); done < <(grep '^RATIO ' "$out" || true)
  rm -f "$out"
done < "$build/bench/benchmarks.txt"

echo
echo "== summary"
for line in "${ratios[@]}"; do
  read -r _ name measured _ target <<<"$line"
  if awk -v m="$measured" -v t="$target" 'BEGIN { exit !(m <= t) }'; then
    printf '%-44s %10s <= %-8s ok\n' "$name" "$measured" "$target"
  else
    printf '%-44s %10s <= %-8s MISSED\n' "$name" "$measured" "$target"
    failed=1
  fi
done
exit "$failed"
