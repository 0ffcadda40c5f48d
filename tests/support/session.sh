#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs one test with a desktop of its own, so that tests can run at the same
# time without meeting: its own X server (and so its own clipboard, pointer
# and focus), its own print system with the default queue "PDF", its own
# D-Bus session (and accessibility bus), its own cache, configuration and
# data folders. Everything ends with the test (scripts/services.sh).
#
#   tests/support/session.sh COMMAND [ARGUMENTS...]
#
# CTest runs every test through it (tests/CMakeLists.txt); the exit status
# is the command's.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
. "$root/scripts/services.sh"
work=$(mktemp -d "${TMPDIR:-/tmp}/scribalon-session.XXXXXX")
start_services "$work"
# Killed (CTest's timeout, ^C), it still stops everything and removes its
# folder: the exit trap runs only on an exit.
trap 'exit 143' TERM
trap 'exit 130' INT
trap 'exit 129' HUP
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
mkdir -p "$work/home"
export XDG_CACHE_HOME="$work/home/.cache" XDG_CONFIG_HOME="$work/home/.config" \
    XDG_DATA_HOME="$work/home/.local/share"
status=0
dbus-run-session -- "$@" || status=$?
if [ "$status" -ne 0 ] && ! kill -0 "$services_xvfb_pid" 2>/dev/null; then
    echo "session: the test's X server ($DISPLAY) had ended; its log:" >&2
    cat "$work/xvfb.log" >&2
fi
exit "$status"
