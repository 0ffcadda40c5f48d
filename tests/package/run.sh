#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package, checks it with lintian and looks into its
# binary, installs it with apt-get, checks the installed files (manual page,
# icons, licence), starts the installed program from its desktop entry on
# $DISPLAY, types a few glyphs, opens the help, and removes the package; the
# trap removes it on failure too.
#
#   tests/package/run.sh BUILD_DIR
#
# Exits 77 (skipped) without root or passwordless sudo, or when a scribalon
# package is installed already.
set -euo pipefail
build=${1:?build folder}
sudo=()
if [ "$(id -u)" -ne 0 ]; then
    sudo -n true 2>/dev/null || { echo "skipped: needs root or passwordless sudo"; exit 77; }
    sudo=(sudo -n)
fi
# The package is the machine's: a package test of another build folder or
# worktree would install and remove the same package meanwhile. One runs at
# a time, on this machine-wide lock, held from the check below to the end.
lockdir=/run/lock
[ -d "$lockdir" ] || lockdir=/tmp
lock=$lockdir/scribalon-package-test.lock
[ -e "$lock" ] || : >>"$lock"
exec 9<"$lock" # readable by all, whoever made it
flock -w 240 9 || { echo "FAIL: another package test held $lock for 4 minutes" >&2; exit 1; }
if dpkg-query -W -f='${Status}' scribalon 2>/dev/null | grep ' installed$' >/dev/null; then
    echo "skipped: a scribalon package is installed already"; exit 77
fi
# Another apt (an update, another test run) may hold the dpkg lock: wait for it.
apt=("${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 -y -qq)

work=$(mktemp -d "${TMPDIR:-/tmp}/scribalon-package.XXXXXX")
chmod 755 "$work" # apt reads the package as its own unprivileged user
installed= program= viewer=
cleanup() {
    [ -z "$viewer" ] || kill "$viewer" 2>/dev/null || true
    [ -z "$program" ] || kill "$program" 2>/dev/null || true
    [ -z "$installed" ] || "${apt[@]}" remove scribalon >/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# WINDOW-NAME: the id of the visible window so named, once it is there.
wait_window() {
    for _ in $(seq 100); do
        xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1 | grep . && return
        kill -0 "$program" 2>/dev/null || fail "the program ended"
        sleep 0.2
    done
    fail "no window named '$1'"
}
# WINDOW WIDTH HEIGHT X Y: checks the window's size and clicks at X,Y from
# its top left (no window manager: frame and client are the same).
click() {
    local X Y WIDTH HEIGHT WINDOW SCREEN
    eval "$(xdotool getwindowgeometry --shell "$1")"
    [ "${WIDTH}x${HEIGHT}" = "$2x$3" ] || fail "window $1 is ${WIDTH}x${HEIGHT}, not $2x$3"
    xdotool mousemove --sync $((X + $4)) $((Y + $5)) click 1
}

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work" >"$work/cpack.log" \
    || { cat "$work/cpack.log"; fail "cpack"; }
debs=("$work"/scribalon_*_amd64.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "no package built"
deb=${debs[0]}

# Debian's policy checker, as strict as it goes: nothing but the overrides
# the package carries, each with its reason.
status=0
lintian --pedantic -E -I "$deb" >"$work/lintian.out" 2>"$work/lintian.err" || status=$?
[ "$status" -eq 0 ] && [ ! -s "$work/lintian.out" ] \
    || { cat "$work/lintian.out" "$work/lintian.err"; fail "lintian finds fault (status $status)"; }
mkdir "$work/root"
dpkg-deb -x "$deb" "$work/root"
overrides=$work/root/usr/share/lintian/overrides/scribalon
[ "$(grep -cv '^#' "$overrides")" -eq 1 ] || fail "lintian overrides other than executable-in-usr-lib"
grep -q '^scribalon: executable-in-usr-lib ' "$overrides" || fail "no override for executable-in-usr-lib"
grep -q '^# ' "$overrides" || fail "the override gives no reason"

# The shipped binary: stripped, built with the distribution's hardening
# flags (bind-now and RELRO, PIE, stack protector, fortified calls).
binary=$work/root/usr/lib/scribalon/scribalon
readelf -d "$binary" >"$work/dynamic"
readelf -lSW "$binary" >"$work/headers"
readelf --dyn-syms -W "$binary" >"$work/symbols"
grep -q 'FLAGS.*BIND_NOW' "$work/dynamic" || fail "not linked with -z now"
grep -q 'FLAGS_1.*PIE' "$work/dynamic" || fail "not a position-independent executable"
grep -q 'GNU_RELRO' "$work/headers" || fail "no RELRO segment"
grep -q ' __stack_chk_fail' "$work/symbols" || fail "no stack protector"
grep -qE ' __[a-z]+_chk(@|$)' "$work/symbols" || fail "no fortified calls"
! grep -qE ' \.(symtab|comment|debug_info) ' "$work/headers" || fail "the binary is not stripped"
# The modules it loads on first use, beside it in modules/, built the same.
for module in print helpengine; do
    file=$work/root/usr/lib/scribalon/modules/$module.so
    [ -f "$file" ] || fail "no module $module.so"
    readelf -d "$file" | grep 'FLAGS.*BIND_NOW' >/dev/null || fail "$module.so not linked with -z now"
    readelf -lSW "$file" | grep 'GNU_RELRO' >/dev/null || fail "$module.so has no RELRO segment"
    ! readelf -lSW "$file" | grep -E ' \.(symtab|comment|debug_info) ' >/dev/null || fail "$module.so is not stripped"
    # (and the linker's own marks of its sections' ends)
    [ "$(readelf --dyn-syms -W "$file" | awk '$5 == "GLOBAL" && $7 != "UND" {print $8}' |
        grep -vxE '_edata|_end|__bss_start')" = scribalon_module_entry ] \
        || fail "$module.so offers more than its entry"
done

# Only the package itself may come in: its dependencies are the set-up's.
extra=$("${apt[@]}" install -s "$deb" | awk '$1 == "Inst" && $2 != "scribalon" {print $2}')
[ -z "$extra" ] || fail "the package would pull in: $extra (add them to scripts/packages-run.txt)"
installed=1
"${apt[@]}" install "$deb" >/dev/null

[ "$(readlink /usr/bin/scribalon)" = ../lib/scribalon/scribalon ] || fail "/usr/bin/scribalon link"
[ -s /usr/lib/scribalon/ScribaHelp.HLP ] || fail "no help file beside the program"
for size in 16 22 24 32 48 64 128 256; do
    icon=/usr/share/icons/hicolor/${size}x$size/apps/scribalon.png
    [ -s "$icon" ] || fail "no $size px icon"
    [ "$(identify -format '%m %wx%h' "$icon")" = "PNG ${size}x$size" ] || fail "$icon is not $size px"
done
grep -q '<svg [^>]*viewBox="0 0 128 128"' /usr/share/icons/hicolor/scalable/apps/scribalon.svg \
    || fail "no scalable icon"

# The licence and the history, where Debian keeps them.
grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' \
    /usr/share/doc/scribalon/copyright || fail "no machine-readable copyright file"
zcat /usr/share/doc/scribalon/changelog.gz | grep '^scribalon (2\.0\.0) ' >/dev/null || fail "no changelog"

# The manual page, compressed, as man finds it, saying what --help says.
gzip -t /usr/share/man/man1/scribalon.1.gz || fail "the manual page is not compressed"
[ "$(man -w scribalon)" = /usr/share/man/man1/scribalon.1.gz ] || fail "man does not find the page"
"$(dirname "$0")/manpage.sh" /usr/share/man/man1/scribalon.1.gz /usr/bin/scribalon
[ "$(/usr/bin/scribalon --version)" = "Scribalon 2.0.0" ] || fail "scribalon --version"
command=$(sed -n 's/^Exec=//p' /usr/share/applications/org.scribalon.Scribalon.desktop)
[ -n "$command" ] || fail "no Exec line in the desktop entry"

# shellcheck disable=SC2086  # the Exec line is a command line
(cd / && exec env PATH=/usr/bin:/bin $command) 9>&- &
program=$!
splash=$(wait_window "^Scribalon Version 2\.0")
[ "$(readlink "/proc/$program/exe")" = /usr/lib/scribalon/scribalon ] || fail "not the installed program"

click "$splash" 443 326 287 283 # To Scribalon
editor=$(wait_window "^Scribalon$")
xdotool windowfocus --sync "$editor" type --delay 30 "ra 2"
click "$editor" 590 470 285 63 # Help
help=$(wait_window "Scribalon Help")
viewer=$(xdotool getwindowpid "$help")
# The collection the viewer was given names the installed help file (as a
# path relative to the collection's folder or an absolute one).
collection=$(tr '\0' '\n' <"/proc/$viewer/cmdline" | sed -n '/^-collectionFile$/{n;p}')
grep -qaF usr/lib/scribalon/ScribaHelp.HLP "$collection" \
    || fail "the help collection does not name the installed help file"
kill -0 "$program" || fail "the program ended"

kill "$viewer" "$program"
viewer= program=
"${apt[@]}" remove scribalon >/dev/null
installed=
[ ! -e /usr/lib/scribalon ] || fail "/usr/lib/scribalon is still there"
[ ! -L /usr/bin/scribalon ] || fail "/usr/bin/scribalon is still there"
echo "package: built, installed, ran, removed"
