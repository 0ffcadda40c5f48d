#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the artwork generator into a fresh folder and compares what it wrote
# with the committed files, byte for byte. Exits 77 (skipped) when the
# generator finds no hieroglyph font.
#
#   reproduce.sh GENERATOR RESOURCES
set -uo pipefail
generator=$1
resources=$2
out=$(mktemp -d "${TMPDIR:-/tmp}/scribalon-artgen.XXXXXX")
trap 'rm -rf "$out"' EXIT

"$generator" "$out"
rc=$?
[ "$rc" -eq 77 ] && exit 77
[ "$rc" -ne 0 ] && { echo "the generator failed ($rc)" >&2; exit 1; }

status=0
# Every file it writes is committed unchanged...
while IFS= read -r -d '' file; do
    rel=${file#"$out"/}
    if ! cmp -s "$file" "$resources/$rel"; then
        echo "differs from the committed file: resources/$rel" >&2
        status=1
    fi
done < <(find "$out" -type f -print0)
# ...and the generated folders hold nothing else.
for dir in app cursors glyphs palette signs toolbar; do
    while IFS= read -r -d '' file; do
        rel=${file#"$resources"/}
        [ -e "$out/$rel" ] || { echo "not made by the generator: resources/$rel" >&2; status=1; }
    done < <(find "$resources/$dir" -type f -print0)
done
exit "$status"
