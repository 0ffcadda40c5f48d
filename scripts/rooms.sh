#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The rooms of platform/ and the include arrows between them.
#
#   scripts/rooms.sh           prints each arrow "from -> to" with its count
#   scripts/rooms.sh --check   also fails when the arrows form a circle, or
#                              when a room includes another by a bare name
#
# An arrow is an #include "platform/<room>/..." in a file of another room.
# The build itself keeps each arrow to the rooms a room links (a room's
# headers are seen only by the targets that link it); this check keeps the
# links one-way.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root/platform"
arrows=$(
    for room in */; do
        room=${room%/}
        grep -rhoE '^#include "platform/[a-z]+/' "$room" |
            sed -E "s|^#include \"platform/([a-z]+)/|$room \1|" || true
    done | awk '$1 != $2' | sort | uniq -c
)
echo "$arrows" | awk 'NF { printf "%-9s -> %-9s %3d\n", $2, $3, $1 }'
[[ ${1:-} == --check ]] || exit 0

status=0
if ! loops=$(echo "$arrows" | awk 'NF { print $2, $3 }' | tsort 2>&1 >/dev/null) || [[ -n $loops ]]; then
    echo "the rooms' arrows form a circle:" >&2
    echo "$loops" >&2
    status=1
fi
# Within a room a header is included by its bare name; a bare name that is
# not in the including file's own room reaches another room unseen.
for room in */; do
    room=${room%/}
    while IFS=: read -r file name; do
        [[ -e $(dirname "$file")/$name ]] && continue
        [[ $name == version.h ]] && continue # generated, see CMakeLists.txt
        echo "$file includes \"$name\", which is not in its own room" >&2
        status=1
    done < <(grep -roE '^#include "[a-z_]+\.h"' "$room" | sed -E 's|:#include "(.*)"|:\1|')
done
exit $status
