# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the test and benchmark commands: starts what the program's
# tests and benchmarks run against, each private to one run, and stops it
# again when the calling script exits.
#
#   start_services DIR
#
# - a private CUPS daemon (scripts/private-cups.sh) whose default queue
#   "PDF" keeps each job as a PDF file in $SCRIBALON_PRINT_OUT; clients
#   reach it through CUPS_SERVER;
# - an X server (Xvfb) on the first free display, in DISPLAY, with Qt's xcb
#   platform.
#
# Both end with the shell that started them, however it ends (SIGTERM when
# their parent dies, PR_SET_PDEATHSIG through setpriv), and are stopped when
# it exits.

services_dir=
services_xvfb_pid=

# Starts the X server on the first free display, its log in DIR/xvfb.log,
# and exports DISPLAY; its pid is in services_xvfb_pid for the caller to
# stop. tests/wm/run.sh starts its own X server with it as well.
#
#   start_xvfb DIR
start_xvfb() {
    local dir=$1 fd display
    exec {fd}<> <(:)
    # -noreset: the server would start anew each time its last client leaves,
    # and a client connecting in that moment is refused.
    setpriv --pdeathsig TERM Xvfb -displayfd "$fd" -screen 0 1280x1024x24 -nolisten tcp -noreset \
        >"$dir/xvfb.log" 2>&1 &
    services_xvfb_pid=$!
    read -r -t 10 -u "$fd" display || { cat "$dir/xvfb.log" >&2; exit 1; }
    exec {fd}>&-
    export DISPLAY=":$display"
}

stop_services() {
    [ -n "$services_dir" ] || return 0
    "$root/scripts/private-cups.sh" stop "$services_dir/cups" || true
    [ -n "$services_xvfb_pid" ] && kill "$services_xvfb_pid" 2>/dev/null || true
    rm -rf "$services_dir"
}

start_services() {
    services_dir=$1
    trap stop_services EXIT

    setpriv --pdeathsig TERM "$root/scripts/private-cups.sh" run "$services_dir/cups" </dev/null &
    "$root/scripts/private-cups.sh" wait "$services_dir/cups" $!
    export CUPS_SERVER="$services_dir/cups/cups.sock"
    export SCRIBALON_PRINT_OUT="$services_dir/cups/out"
    lpadmin -p PDF -E -v "pdfsink:$SCRIBALON_PRINT_OUT" -m raw 2>/dev/null
    lpadmin -d PDF

    start_xvfb "$services_dir"
    export QT_QPA_PLATFORM=xcb
}
