#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# run.sh TEST [ARGS...]: runs a test program on an X server of its own under
# a real window manager (openbox), so that the program's windows get the
# frames, decorations and stacking of a desktop. Both are stopped by pid.
set -euo pipefail
command -v openbox >/dev/null || { echo "openbox is not installed"; exit 77; }
# The X server is started as the test command starts its own
# (start_xvfb); nothing else of scripts/services.sh runs here.
. "$(dirname "$0")/../../scripts/services.sh"
work=$(mktemp -d "${TMPDIR:-/tmp}/scribalon-wm.XXXXXX")
wm_pid=
cleanup() {
    [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null || true
    [ -n "$services_xvfb_pid" ] && kill "$services_xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

start_xvfb "$work"

# A configuration of its own: the machine's or user's openbox set-up plays
# no part.
export XDG_CONFIG_HOME="$work/config"
openbox --sm-disable >"$work/openbox.log" 2>&1 &
wm_pid=$!
for _ in $(seq 1 500); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep 'window id' >/dev/null && break
    kill -0 "$wm_pid" 2>/dev/null || { cat "$work/openbox.log" >&2; exit 1; }
    sleep 0.02
done
xprop -root _NET_SUPPORTING_WM_CHECK | grep 'window id' >/dev/null || { echo "openbox did not start" >&2; exit 1; }

"$@"
