#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Puts the project's SPDX licence line first in every source file of ours
# that lacks one (after a #! line, an XML declaration or an HTML doctype),
# in the comment form of the file's language. Running it again changes
# nothing.
#
#   scripts/spdx.sh            adds the line where it is missing
#   scripts/spdx.sh --check    lists the files without it; exits 1 if any
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
licence=GPL-3.0-or-later
check=false
[ "${1:-}" = --check ] && check=true

# The comment that carries the line in FILE; nothing for files that are not
# sources of ours (artwork, generated files, the licence itself).
comment_for() {
    local file=$1 tag="SPDX-License-Identifier: $licence"
    case $file in
        resources/resources.qrc | resources/app/* | resources/glyphs/* | resources/palette/* | resources/signs/* | \
            resources/toolbar/* | resources/cursors/* | docs/* | LICENSE | dist/copyright | \
            dist/changelog | dist/lintian-overrides) ;;
        *.cpp | *.h | *.h.in) echo "// $tag" ;;
        *.css) echo "/* $tag */" ;;
        *.html | *.xml | *.qhp | *.qhp.in | *.qrc) echo "<!-- $tag -->" ;;
        *.1 | *.1.in) echo ".\\\" $tag" ;;
        CMakeLists.txt | */CMakeLists.txt | *.cmake | *.sh | *.desktop | scripts/packages-*.txt | \
            .clang-format | .gitignore) echo "# $tag" ;;
        *) [ "$(head -c 2 "$root/$file")" = '#!' ] && echo "# $tag" ;;
    esac
    return 0
}

# Lines that must stay above the licence line.
keeps_first_line() {
    head -n 1 "$1" | grep -E '^(#!|<\?xml |<!DOCTYPE )' >/dev/null
}

if [ -d "$root/.git" ] || [ -f "$root/.git" ]; then
    mapfile -t files < <(git -C "$root" ls-files)
else
    mapfile -t files < <(cd "$root" && find . -type f -not -path './build*' | sed 's|^\./||' | sort)
fi

missing=0
for file in "${files[@]}"; do
    [ -f "$root/$file" ] || continue
    line=$(comment_for "$file")
    [ -n "$line" ] || continue
    head -n 2 "$root/$file" | grep 'SPDX-License-Identifier:' >/dev/null && continue
    if $check; then
        echo "no SPDX line: $file"
        missing=$((missing + 1))
        continue
    fi
    path=$root/$file
    if keeps_first_line "$path"; then
        { head -n 1 "$path"; printf '%s\n' "$line"; tail -n +2 "$path"; } >"$path.spdx"
    else
        { printf '%s\n' "$line"; cat "$path"; } >"$path.spdx"
    fi
    chmod --reference="$path" "$path.spdx"
    mv "$path.spdx" "$path"
    echo "added: $file"
done
if $check; then
    [ "$missing" -eq 0 ] || { echo "$missing files lack the SPDX line: run scripts/spdx.sh"; exit 1; }
    echo "every source file has its SPDX line"
fi
