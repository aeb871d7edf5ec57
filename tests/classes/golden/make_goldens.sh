#!/bin/sh
# Regenerates the Free Pascal goldens in tests/classes/data. Needs fpc and the built
# classes_golden_gen (pass its path). The tests only read the committed files.
set -eu
gen=${1:?usage: make_goldens.sh path/to/classes_golden_gen}
here=$(cd "$(dirname "$0")" && pwd)
data="$here/../data"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$data"
fpc -v0 -FE"$tmp" "$here/kivpeer.pas" >/dev/null
peer="$tmp/kivpeer"
# Free Pascal writes the tree (binary, and the text of the tree without single values).
"$peer" gen "$data"
# Our writer and our text form.
"$gen" "$data"
# Free Pascal reads our streams and our text.
"$peer" dump "$data/ours_x.bin" "$data/fpc_dump_ours_x.txt"
"$peer" dump "$data/fpc_tree.bin" "$data/fpc_dump_fpc_tree.txt"
# (Its text conversion knows no single, currency or date values: only the plain tree.)
"$peer" t2b "$data/ours_plain.txt" "$data/fpc_t2b_ours_plain.bin"
# Our text of wide strings (decimal codes, surrogate pairs) as Free Pascal reads it.
"$peer" t2b "$data/ours_wide.txt" "$data/fpc_t2b_ours_wide.bin"
echo "goldens written to $data"
