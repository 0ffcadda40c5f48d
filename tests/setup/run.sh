#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# scripts/setup.sh as a user who is neither root nor has sudo (a Debian
# installed with a root password): with packages missing it says once what
# to install as root, naming the lists, and exits 1; with nothing missing it
# says nothing and exits 0. The user is nobody; sudo is hidden from its PATH.
#
#   tests/setup/run.sh SOURCE_DIR
set -euo pipefail
src=${1:?source folder}
[ "$(id -u)" -eq 0 ] || { echo "skipped: needs root to run a command as another user"; exit 77; }
work=$(mktemp -d "${TMPDIR:-/tmp}/scribalon-setup.XXXXXX")
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"

# A copy of the script beside lists of our own: one with a package that is
# surely not installed, one with only what every Debian has.
mkdir "$work/scripts" "$work/bin"
cp "$src/scripts/setup.sh" "$work/scripts/"
printf '# a test list\nscribalon-no-such-package  # never installed\ncoreutils\n' >"$work/scripts/packages-missing.txt"
printf 'coreutils  # always there\n' >"$work/scripts/packages-present.txt"
# Every command of the machine but sudo.
for dir in /usr/local/bin /usr/bin /bin; do
    for f in "$dir"/*; do
        name=${f##*/}
        [ "$name" = sudo ] || [ -e "$work/bin/$name" ] || ln -s "$f" "$work/bin/$name"
    done
done
chmod -R a+rX "$work"

failures=0
missing="$work/scripts/setup.sh: these packages are missing: scribalon-no-such-package\n"
command="  apt-get install --no-install-recommends scribalon-no-such-package\n"
# NAME; LISTS; STATUS; STDOUT; STDERR (the whole texts, \n for a line break)
cases=(
    "a package missing;missing;1;;${missing}Install them as root (there is no sudo here), from the package lists scripts/packages-missing.txt:\n$command"
    "two lists;present missing;1;;${missing}Install them as root (there is no sudo here), from the package lists scripts/packages-present.txt scripts/packages-missing.txt:\n$command"
    "nothing missing;present;0;;"
)
for c in "${cases[@]}"; do
    IFS=';' read -r name lists status want_out want_err <<<"$c"
    got=0
    # shellcheck disable=SC2086
    env -i PATH="$work/bin" HOME=/nonexistent setpriv --reuid=nobody --regid=nogroup --clear-groups \
        "$work/scripts/setup.sh" $lists >"$work/out" 2>"$work/err" </dev/null || got=$?
    ok=true
    [ "$got" = "$status" ] || { echo "  status $got, not $status"; ok=false; }
    printf '%b' "$want_out" >"$work/want-out"
    printf '%b' "$want_err" >"$work/want-err"
    cmp -s "$work/out" "$work/want-out" || { echo "  standard output:"; diff "$work/want-out" "$work/out"; ok=false; }
    cmp -s "$work/err" "$work/want-err" || { echo "  standard error:"; diff "$work/want-err" "$work/err"; ok=false; }
    if $ok; then echo "PASS: $name"; else echo "FAIL: $name"; failures=$((failures + 1)); fi
done
echo "$(( ${#cases[@]} - failures )) passed, $failures failed"
[ "$failures" -eq 0 ]
