#!/usr/bin/env bash
# Installs what is missing, configures, builds and runs every test.
# Usage: scripts/build-and-test.sh [build-dir]   (OSTRILO_SANITIZE=ON for ASan/UBSan)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$here/build}"

bash "$here/scripts/install-deps.sh"

export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
jobs="$(nproc)"

cmake -S "$here" -B "$build" -G Ninja \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DOSTRILO_SANITIZE="${OSTRILO_SANITIZE:-OFF}"
cmake --build "$build" -j "$jobs"
cd "$build"
# Twice as many tests as processors: the device, batch and window tests spend most of their time
# waiting on the simulated instrument's line, and would otherwise hold a processor each.
ctest --output-on-failure -j "$((jobs * 2))" --timeout 600
