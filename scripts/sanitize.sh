#!/usr/bin/env bash
# Builds everything with clang 14 under AddressSanitizer (leak checking included) and
# UndefinedBehaviorSanitizer, in its own build folder, and runs the whole suite there.
# The same build carries libFuzzer's coverage instrumentation and the targets of fuzz/, so
# scripts/fuzz.sh fuzzes exactly the code this suite checked, without a second full build.
# Usage: scripts/sanitize.sh [build-dir]            build and run the suite
#        scripts/sanitize.sh --configure [build-dir] only configure the build folder
#   SANITIZE_JOBS     parallel compile and test jobs (default: nproc; the machine may be shared)
#   SANITIZE_TARGETS  build only these targets (space-separated; the whole build takes hours on
#                     a loaded machine), e.g. "kivgraf_series_tests classes_tests" (the chart
#                     areas are folded into one executable per chart library)
#   SANITIZE_TESTS    run only the tests whose names match this ctest regular expression
#   SANITIZE_SKIP_BUILD=1  run the suite as built (while the tree is edited further)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
configure_only=0
if [ "${1:-}" = "--configure" ]; then
  configure_only=1
  shift
fi
build="${1:-$here/build-sanitize}"

bash "$here/scripts/install-deps.sh"
bash "$here/scripts/install-deps.sh" --sanitize

# -O1 keeps the instrumented suite fast enough while the reports still point at the right lines.
if [ ! -f "$build/CMakeCache.txt" ] || [ $configure_only = 1 ]; then
  cmake -S "$here" -B "$build" -G Ninja \
    -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_FLAGS="-fsanitize=fuzzer-no-link" -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link" \
    -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g -DNDEBUG" \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g -DNDEBUG" \
    -DOSTRILO_SANITIZE=ON -DOSTRILO_FUZZ=ON -DOSTRILO_BUILD_BENCH=OFF
fi
[ $configure_only = 1 ] && exit 0

export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
# Any report ends the process with a failure; leaks are reported at exit.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0:strict_string_checks=1:detect_stack_use_after_return=1:check_initialization_order=1:suppressions=$here/scripts/asan.supp}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$here/scripts/lsan.supp}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
jobs="${SANITIZE_JOBS:-$(nproc)}"

start=$(date +%s)
targets=()
if [ -n "${SANITIZE_TARGETS:-}" ]; then
  read -r -a names <<< "$SANITIZE_TARGETS"
  targets=(--target "${names[@]}")
fi
if [ -z "${SANITIZE_SKIP_BUILD:-}" ]; then
  cmake --build "$build" -j "$jobs" "${targets[@]}"
fi
cd "$build"
status=0
tests=()
if [ -n "${SANITIZE_TESTS:-}" ]; then tests=(-R "$SANITIZE_TESTS"); fi
ctest --output-on-failure -j "$jobs" --timeout 1800 "${tests[@]}" || status=$?
echo "sanitize: build and suite took $(( $(date +%s) - start )) s"
exit $status
