#!/usr/bin/env bash
# Builds everything with clang 14 under AddressSanitizer (leak checking included) and
# UndefinedBehaviorSanitizer, in its own build folder, and runs the whole suite there.
# Usage: scripts/sanitize.sh [build-dir]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$here/build-sanitize}"

bash "$here/scripts/install-deps.sh"
bash "$here/scripts/install-deps.sh" --sanitize

export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
# Any report ends the process with a failure; leaks are reported at exit.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0:strict_string_checks=1:detect_stack_use_after_return=1:check_initialization_order=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
jobs="$(nproc)"

# -O1 keeps the instrumented suite fast enough while the reports still point at the right lines.
cmake -S "$here" -B "$build" -G Ninja \
  -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g -DNDEBUG" \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g -DNDEBUG" \
  -DOSTRILO_SANITIZE=ON -DOSTRILO_BUILD_BENCH=OFF
cmake --build "$build" -j "$jobs"
cd "$build"
ctest --output-on-failure -j "$jobs" --timeout 1800
