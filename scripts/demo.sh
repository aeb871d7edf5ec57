#!/usr/bin/env bash
# The main job: export one volume of an instrument's archive from the command line, once as an
# Excel workbook and once as text, from the simulated instrument on a pseudo-terminal.
# Installs what is missing, builds ostrilo and ostrilo-devsim, runs both exports and reports
# where the files are, their row counts and the exit codes.
# Usage: scripts/demo.sh [build-dir]     (the files go to <build-dir>/demo)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# Absolute: the exports run from the demo's own folder.
build="$(realpath -m "${1:-$here/build}")"
work="$build/demo"
com=5
volume=3

bash "$here/scripts/install-deps.sh"
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
echo "demo: building ostrilo and ostrilo-devsim"
cmake --build "$build" -j "$(nproc)" --target ostrilo ostrilo-devsim >/dev/null

mkdir -p "$work"
rm -f "$work/volume$volume.xls" "$work/volume$volume.txt"
ports="$(mktemp -d)"
sim=""
cleanup() {
  if [ -n "$sim" ]; then
    kill "$sim" 2>/dev/null || true
    wait "$sim" 2>/dev/null || true
  fi
  rm -rf "$ports"
}
trap cleanup EXIT

# A seven-channel power meter at address 1: volumes 2 to 6 of 12 pages each, volume 3 wrapping
# round the end of the page ring.
"$build/tools/devsim/ostrilo-devsim" --ports "$ports" --com "$com" --baud 115200 --exit-with-parent \
  --slave 1,type=10,seed=2026,volumes=5,pages=12,first=1,mask=127 >"$ports/ready" &
sim=$!
for _ in $(seq 300); do
  grep -q '^ready' "$ports/ready" 2>/dev/null && break
  kill -0 "$sim" 2>/dev/null || { echo "demo: the simulated instrument did not start" >&2; exit 1; }
  sleep 0.1
done
echo "demo: simulated instrument: $(cat "$ports/ready")"

# Pelvarin finds COMn in this folder. The exports take their columns from the chart layout of the
# current folder (user_cfg_vantor.kiv for this meter): the demo's folder holds none, so the chart's
# seven starting series give one column pair per channel. The settings folder is the demo's own, so
# that a user's settings do not change the run (a batch run writes nothing there).
export PELVARIN_PORTS="$ports"
export OSTRILO_CONFIG_DIR="$work/config"
cd "$work"
run() {
  local code=0
  echo "\$ ostrilo $*"
  "$build/viewer/ostrilo" "$@" || code=$?
  return "$code"
}
xls_code=0
run "COM$com" 115200 8 n 1 1 XLS "$work/volume$volume.xls" READ_VOLUME "$volume" || xls_code=$?
txt_code=0
run "COM$com" 115200 8 n 1 1 TXT "$work/volume$volume.txt" READ_VOLUME "$volume" || txt_code=$?

rows_xls="-"
if [ -f "$work/volume$volume.xls" ]; then
  rows_xls="$(/usr/bin/python3 -c 'import sys, xlrd; print(xlrd.open_workbook(sys.argv[1]).sheet_by_index(0).nrows - 1)' \
    "$work/volume$volume.xls")"
fi
rows_txt="-"
channels="-"
if [ -f "$work/volume$volume.txt" ]; then
  # A header line, then one line per record (fields separated by tabs), then an empty line.
  rows_txt="$(($(grep -c $'\t' "$work/volume$volume.txt") - 1))"
  # The header names a time and a value column per channel.
  channels="$(($(head -n 1 "$work/volume$volume.txt" | tr -d '\r' | awk -F '\t' '{print NF}') / 2))"
fi

echo
printf '%-6s %-45s %10s %10s\n' type file "data rows" "exit code"
printf '%-6s %-45s %10s %10s\n' XLS "$work/volume$volume.xls" "$rows_xls" "$xls_code"
printf '%-6s %-45s %10s %10s\n' TXT "$work/volume$volume.txt" "$rows_txt" "$txt_code"
echo "channels in the text export: $channels"
if [ -f "$work/volume$volume.txt" ]; then
  echo
  echo "first lines of the text export:"
  head -n 4 "$work/volume$volume.txt" | tr -d '\r'
fi
[ "$xls_code" -eq 0 ] && [ "$txt_code" -eq 0 ] && [ "$channels" = 7 ]
