#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# run.sh [--wm openbox|kwin] TEST [ARGS...]: runs a test program on an X
# server of its own under a real window manager (openbox by default, or
# KWin, which gives a window its frame only once it is mapped), so that the
# program's windows get the frames, decorations and stacking of a desktop.
# The window manager and the X server are stopped by pid.
set -euo pipefail
wm=openbox
if [ "${1:-}" = --wm ]; then
    wm=$2
    shift 2
fi
case "$wm" in
openbox) command -v openbox >/dev/null || { echo "openbox is not installed"; exit 77; } ;;
kwin)
    command -v kwin_x11 >/dev/null || { echo "kwin_x11 is not installed"; exit 77; }
    command -v dbus-daemon >/dev/null || { echo "dbus-daemon is not installed"; exit 77; }
    ;;
*) echo "unknown window manager $wm" >&2; exit 2 ;;
esac
# The X server is started as the test command starts its own
# (start_xvfb); nothing else of scripts/services.sh runs here.
. "$(dirname "$0")/../../scripts/services.sh"
work=$(mktemp -d "${TMPDIR:-/tmp}/scribalon-wm.XXXXXX")
wm_pid=
bus_pid=
cleanup() {
    [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null || true
    # The window manager's bus with the services it started (they share
    # the bus's process group).
    [ -n "$bus_pid" ] && kill -- "-$bus_pid" 2>/dev/null || true
    [ -n "$services_xvfb_pid" ] && kill "$services_xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

start_xvfb "$work"

# A configuration of its own: the machine's or user's set-up plays no part.
export XDG_CONFIG_HOME="$work/config"
case "$wm" in
openbox) openbox --sm-disable >"$work/wm.log" 2>&1 & ;;
kwin)
    # KWin takes names of its own on a session bus and starts services
    # there (global shortcuts): a bus of its own, not the test's, in a
    # process group of its own, whose output goes nowhere (a service that
    # outlived the test would keep the test's output open).
    setsid dbus-daemon --session --fork --print-address=1 --print-pid=1 \
        >"$work/bus.info" 2>"$work/bus.log" </dev/null
    { read -r bus_address && read -r bus_pid; } <"$work/bus.info" || { cat "$work/bus.log" >&2; exit 1; }
    DBUS_SESSION_BUS_ADDRESS=$bus_address kwin_x11 --replace >"$work/wm.log" 2>&1 </dev/null &
    ;;
esac
wm_pid=$!
supporting() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -c 'window id' >/dev/null; }
for _ in $(seq 1 500); do
    supporting && break
    kill -0 "$wm_pid" 2>/dev/null || { cat "$work/wm.log" >&2; exit 1; }
    sleep 0.02
done
supporting || { echo "$wm did not start" >&2; cat "$work/wm.log" >&2; exit 1; }

"$@"
