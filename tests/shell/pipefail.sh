#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# No shell script of ours that sets pipefail ends a pipeline in 'grep -q':
# grep leaves at its first match, the command writing into the pipe dies of
# SIGPIPE, and the pipeline fails at random (more often under load). Write
# 'cmd | grep PATTERN >/dev/null' instead: grep reads everything.
#
#   tests/shell/pipefail.sh SOURCE_DIR
set -euo pipefail
src=${1:?source folder}
cd "$src"
found=0
while IFS= read -r file; do
    grep -E 'set -[a-z]*o pipefail|set -o pipefail' "$file" >/dev/null || continue
    if grep -nE '\|[[:space:]]*grep[[:space:]]+(-[A-Za-z]*q|--quiet|--silent)' "$file" >"${TMPDIR:-/tmp}/pipefail.$$"; then
        sed "s|^|$file:|" "${TMPDIR:-/tmp}/pipefail.$$"
        found=$((found + 1))
    fi
    rm -f "${TMPDIR:-/tmp}/pipefail.$$"
done < <({ grep -rlE '^#!.*(ba)?sh' scripts tests .ci 2>/dev/null; find scripts tests -name '*.sh'; } | sort -u)
if [ "$found" -ne 0 ]; then
    echo "$found scripts end a pipeline in grep -q under pipefail"
    exit 1
fi
echo "no pipeline ends in grep -q under pipefail"
