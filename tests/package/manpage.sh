#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The manual page says what --help says: the same synopsis, every option
# with its text and no other, and every paragraph of the help.
#
#   tests/package/manpage.sh PAGE PROGRAM     PAGE: scribalon.1 or .1.gz
set -euo pipefail
page=${1:?manual page} program=${2:?program}
fail() { echo "FAIL: $*" >&2; exit 1; }
squeeze() { sed -e 's/^[[:space:]]*//' -e 's/[[:space:]]\+/ /g' -e 's/[[:space:]]*$//'; }

help=$("$program" --help) || fail "$program --help exited with $?"
# One line a paragraph, as wide as it takes.
man=$(MANWIDTH=10000 LC_ALL=C.UTF-8 man --warnings -l "$page" 2>"${TMPDIR:-/tmp}/manpage.$$.err" | squeeze)
if [ -s "${TMPDIR:-/tmp}/manpage.$$.err" ]; then
    cat "${TMPDIR:-/tmp}/manpage.$$.err" >&2; rm -f "${TMPDIR:-/tmp}/manpage.$$.err"
    fail "man warns about $page"
fi
rm -f "${TMPDIR:-/tmp}/manpage.$$.err"
has_line() { grep -qxF -- "$1" <<<"$man"; }
# The lines of one section of the page.
section() { awk -v s="$1" '/^[A-Z][A-Z ]+$/ {on = ($0 == s); next} on' <<<"$man"; }

usage=$(sed -n '1s/^Usage: //p' <<<"$help")
[ -n "$usage" ] || fail "--help does not begin with a usage line"
section SYNOPSIS | grep -xF -- "$usage" >/dev/null || fail "the synopsis is not '$usage'"

# Options: "  -h, --help     Text." in the help; the names, then the text, in the page.
options=$(sed -n '/^Options:$/,/^$/{/^  -/p}' <<<"$help")
[ -n "$options" ] || fail "--help lists no options"
while IFS= read -r line; do
    names=$(sed -E 's/^ +(-[^ ]+(, -[^ ]+)*) {2,}.*/\1/' <<<"$line")
    text=$(sed -E 's/^ +-[^ ]+(, -[^ ]+)* {2,}//' <<<"$line")
    section OPTIONS | grep -A1 -xF -- "$names" | tail -1 | grep -xF -- "$text" >/dev/null \
        || fail "the page does not give option '$names' as '$text'"
done <<<"$options"
extra=$(section OPTIONS | grep '^-' | grep -vxF -f <(sed -E 's/^ +(-[^ ]+(, -[^ ]+)*) {2,}.*/\1/' <<<"$options") || true)
[ -z "$extra" ] || fail "the page has options that --help lacks: $extra"

# Every other paragraph of the help, whole.
paragraphs=$(awk 'NR > 1 && !/^Options:$/ && !/^  -/ { if ($0 == "") { if (p != "") print p; p = "" } else p = (p == "" ? $0 : p " " $0) } END { if (p != "") print p }' <<<"$help" | squeeze)
while IFS= read -r paragraph; do
    has_line "$paragraph" || fail "the page lacks the help's paragraph: $paragraph"
done <<<"$paragraphs"
echo "manual page: matches --help"
