#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The editor as a native Wayland client. Debian's weston, with its X11
# backend in a window of the test command's X server, is a compositor with
# a real seat: keys typed into its window through the X server reach the
# focused client as the compositor's own keyboard events. The program runs
# there with QT_QPA_PLATFORM=wayland and no DISPLAY, goes from its start
# screen into the editor, types glyphs, prints them and opens the help.
# Then the choice of window system on a Wayland desktop, with no
# QT_QPA_PLATFORM: the X server where one answers, else the compositor.
#
#   tests/wayland/run.sh PROGRAM
#
# Needs DISPLAY and the test command's print system (SCRIBALON_PRINT_OUT).
# Exits 77 (skipped) where weston or Qt's Wayland plugin is not installed.
set -euo pipefail
program=${1:?program}
command -v weston >/dev/null || { echo "skipped: weston is not installed"; exit 77; }
compgen -G '/usr/lib/*/qt6/plugins/platforms/libqwayland-generic.so' >/dev/null \
    || { echo "skipped: Qt's Wayland plugin (qt6-wayland) is not installed"; exit 77; }
[ -n "${DISPLAY:-}" ] && [ -d "${SCRIBALON_PRINT_OUT:-}" ] \
    || { echo "FAIL: run me from scripts/test.sh (DISPLAY, SCRIBALON_PRINT_OUT)" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/scribalon-wayland.XXXXXX")
runtime=$work/run
mkdir -m 700 "$runtime"
compositor= client= viewer=
cleanup() {
    for pid in $viewer $client $compositor; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*" >&2
    local shot=${TMPDIR:-/tmp}/scribalon-wayland-failure.png
    import -window root "$shot" 2>/dev/null && echo "the screen: $shot" >&2
    echo "--- weston" >&2; tail -20 "$work/weston.log" >&2 || true
    echo "--- the program's last Wayland requests" >&2
    grep -v 'wl_callback\|frame\|damage\|wl_buffer\|attach\|commit' "$work/client.log" | tail -20 >&2 || true
    exit 1
}
# Waits until COMMAND succeeds, for at most 30 s; fails with WHAT otherwise.
wait_for() {
    local what=$1; shift
    for _ in $(seq 150); do
        "$@" && return 0
        [ -z "$client" ] || kill -0 "$client" 2>/dev/null || fail "the program ended ($what)"
        sleep 0.2
    done
    fail "$what"
}
# Weston's seat follows the X server's focus on its window: it takes the
# keyboard from its client on a FocusOut and gives it back on the FocusIn.
# When the focus moves to weston's window from the root (the start, or after
# a window on the X server had it), weston at times takes the keyboard and
# never gives it back, and every key after goes nowhere. So weston's window
# takes the X focus before a client is started, while no client has the
# keyboard, and keeps it: the compositor itself gives the keyboard to the
# client that comes, and the keys never move the X focus.
take_x_focus() {
    timeout 10 xdotool windowfocus --sync "$output" || fail "weston's window does not get the focus"
}
# The program ends within 30 s (fails with WHAT otherwise); returns its status.
ends() {
    for _ in $(seq 150); do
        kill -0 "$client" 2>/dev/null || break
        sleep 0.2
    done
    ! kill -0 "$client" 2>/dev/null || fail "$1"
    wait "$client"
}

XDG_RUNTIME_DIR=$runtime weston --backend=x11-backend.so --socket=scribalon-test --no-config \
    --width=1024 --height=768 --idle-time=0 >"$work/weston.log" 2>&1 &
compositor=$!
wait_for "no Wayland socket from weston" test -S "$runtime/scribalon-test"
output=
find_output() { output=$(xdotool search --class Weston 2>/dev/null | head -1); [ -n "$output" ]; }
wait_for "no weston window on $DISPLAY" find_output

take_x_focus
# The client's side of the protocol, written as it goes: its windows' titles
# and the keyboard focus the seat gives it. The help viewer, started by the
# program, inherits the environment and so the platform and the log.
env -u DISPLAY XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY=scribalon-test \
    QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=client "$program" >"$work/client.out" 2>"$work/client.log" &
client=$!

# Titled TITLE, then given the keyboard and made active after that. Weston
# sends the keyboard's enter before the configure that makes the window
# active (its only state here, so a non-empty state array); the toolkit
# takes the window as active when it acknowledges that configure, and
# keys that come before go to a window that is not active yet.
focused() {
    awk -v t="set_title(\"$1\")" '
        index($0, t) {titled = 1}
        titled && /wl_keyboard@[0-9]+\.enter\(/ {entered = 1}
        titled && /xdg_toplevel@[0-9]+\.configure\(.*array\[[1-9]/ {activating = 1}
        activating && /-> xdg_surface@[0-9]+\.ack_configure\(/ {active = 1}
        END {exit !(entered && active)}' "$work/client.log"
}
keys() {
    [ "$(xdotool getwindowfocus)" = "$output" ] || fail "weston's window lost the X focus before: $*"
    xdotool "$@"
}

wait_for "the start screen never has the keyboard" focused "Scribalon Version 2.0"
keys key Tab space # from Exit, which has the focus, to "To Scribalon"
wait_for "the editor never has the keyboard" focused "Scribalon"

jobs_before=$(ls "$SCRIBALON_PRINT_OUT")
keys type --delay 50 "ra 2"
# Into the toolbar: New, then Print.
keys key Tab Tab space
job=
new_job() {
    job=$(ls "$SCRIBALON_PRINT_OUT" | grep -vxF -e "$jobs_before" -e '' | grep '\.pdf$' | head -1)
    [ -n "$job" ] && pdfimages -list "$SCRIBALON_PRINT_OUT/$job" >/dev/null 2>&1
}
wait_for "no print job arrived" new_job
# Every typed character's glyph is drawn on the page, none as a picture,
# and the page reads as their signs: mouth, vulture, a space, two strokes.
drawn=$(pdfimages -list "$SCRIBALON_PRINT_OUT/$job" | tail -n +3 | grep -c . || true)
[ "$drawn" -eq 0 ] || fail "the printed page draws $drawn glyphs as pictures"
printed=$(pdftotext -raw "$SCRIBALON_PRINT_OUT/$job" - | tr -d '\n\f')
[ "$printed" = $'\U0001308B\U0001313F \U000133FB' ] ||
    fail "the printed page reads \"$printed\", not the signs of the 4 typed"

keys key F1
# The viewer is started detached: known by its collection file and by the
# compositor it was given.
find_viewer() {
    local p
    for p in $(pgrep -f -- -collectionFile 2>/dev/null); do
        tr '\0' '\n' <"/proc/$p/environ" 2>/dev/null | grep -xF "XDG_RUNTIME_DIR=$runtime" >/dev/null \
            && { viewer=$p; return 0; }
    done
    return 1
}
wait_for "F1 started no help viewer" find_viewer
wait_for "the help viewer shows no window" grep -q 'set_title("Scribalon Help' "$work/client.log"
kill -0 "$client" || fail "the program ended"
kill "$viewer" "$client"
wait "$client" 2>/dev/null || true
client=
wait_for "the help viewer does not end" test ! -e "/proc/$viewer"
viewer=

# A Wayland desktop with its X server: the program takes the X server, and
# leaves the choice to the programs it starts.
env -u QT_QPA_PLATFORM XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY=scribalon-test XDG_SESSION_TYPE=wayland \
    WAYLAND_DEBUG=client "$program" >"$work/client.out" 2>"$work/client.log" &
client=$!
on_x() { xdotool search --onlyvisible --pid "$client" --name '^Scribalon Version 2\.0' 2>/dev/null | grep . >/dev/null; }
wait_for "with an X server there, the start screen is not on it" on_x
! grep -q 'set_title(' "$work/client.log" || fail "a window went to the compositor, not the X server"
start=$(xdotool search --onlyvisible --pid "$client" --name '^Scribalon Version' | head -1)
timeout 10 xdotool windowfocus --sync "$start" key F1 || fail "the start screen does not get the focus"
wait_for "F1 on the X server started no help viewer" find_viewer
! tr '\0' '\n' <"/proc/$viewer/environ" | grep '^QT_QPA_PLATFORM=' >/dev/null \
    || fail "the help viewer was handed the program's choice of window system"
kill "$viewer"
viewer=
timeout 10 xdotool windowfocus --sync "$start" key Escape || fail "the start screen does not get the focus"
ends "Esc does not end the program on the X server" || fail "the program on the X server ended with $?"
client=

# No X server answers: the compositor, whose seat ends the program with Esc.
take_x_focus
env -u QT_QPA_PLATFORM XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY=scribalon-test DISPLAY=:4095 \
    WAYLAND_DEBUG=client "$program" >"$work/client.out" 2>"$work/client.log" &
client=$!
wait_for "without an X server, the start screen never reaches the compositor" focused "Scribalon Version 2.0"
keys key Escape
ends "Esc does not end the program on the compositor" || fail "the program on the compositor ended with $?"
client=
echo "wayland: typed, printed and opened the help on weston; X first, the compositor where no X server answers"
