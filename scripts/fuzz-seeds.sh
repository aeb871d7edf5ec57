#!/usr/bin/env bash
# Writes the starting corpus of the chart-file fuzz target into a folder: the sample chart of
# every series type, function and tool class the program registers (each in the binary and the
# text form, written by the target itself from the registries), and the chart files of the test
# fixtures. Prints how many files and how many registered classes the corpus holds.
#
# Usage: scripts/fuzz-seeds.sh <folder>
#   FUZZ_BUILD   build directory of scripts/fuzz.sh (default: build-sanitize)
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${FUZZ_BUILD:-build-sanitize}
out=${1:?usage: scripts/fuzz-seeds.sh <folder>}
mkdir -p "$out"
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}
KIV_FUZZ_WRITE_SEEDS="$out" "$BUILD/fuzz/fuzz_chartfile"
# The first byte tells the target to take the file as it is.
for f in tests/*/data/*.kiv; do { printf '\001'; cat "$f"; } > "$out/fixture_$(basename "$f")"; done
# A sample's name is seriesN_<series class>[_<function class>] or toolN_<tool class>.
classes=$(ls "$out" | sed -nE 's/^(series|tool)[0-9]+_(.*)\.kiv$/\2/p' | sed 's/\.txt$//' | tr '_' '\n' | sort -u | wc -l)
echo "seeds: $(ls "$out" | wc -l) files, $classes registered classes"
