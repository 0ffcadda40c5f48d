#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts a private CUPS daemon for the tests: configuration, spool and socket
# live in one temporary directory, the machine's own CUPS set-up is untouched.
#
#   scripts/private-cups.sh start DIR   starts cupsd, prints its pid
#   scripts/private-cups.sh run DIR     becomes cupsd (in the foreground, the
#                                       same process): whoever started it
#                                       owns the daemon and may tie it to its
#                                       own life (PR_SET_PDEATHSIG)
#   scripts/private-cups.sh wait DIR PID
#                                       waits until the cupsd run for DIR as
#                                       process PID takes connections
#   scripts/private-cups.sh stop DIR    stops the cupsd started for DIR
#
# Clients reach it with CUPS_SERVER=DIR/cups.sock. The default queue "PDF"
# keeps each job as DIR/out/job_<id>.pdf.
set -euo pipefail
cmd=${1:?start|run|wait|stop}; dir=${2:?directory}; pid_arg=${3:-}
here=$(cd "$(dirname "$0")" && pwd)

configure() {
    mkdir -p "$dir"/{spool,cache,state,log,out,serverbin/backend,conf/ppd}
    chmod 755 "$dir" "$dir"/out
    # cupsd looks for backends, filters and helpers under ServerBin: the
    # system's, plus the sink backend of the tests.
    local sys=/usr/lib/cups
    for d in "$sys"/*; do
        [ "$(basename "$d")" = backend ] || ln -sfn "$d" "$dir/serverbin/$(basename "$d")"
    done
    install -m 700 "$here/cups-sink" "$dir/serverbin/backend/pdfsink"
    cat > "$dir/conf/cupsd.conf" <<CONF
Listen $dir/cups.sock
LogLevel warn
WebInterface No
Browsing No
BrowseLocalProtocols none
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Location /admin>
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF
    cat > "$dir/conf/cups-files.conf" <<CONF
ServerRoot $dir/conf
ServerBin $dir/serverbin
RequestRoot $dir/spool
CacheDir $dir/cache
StateDir $dir/state
TempDir $dir/spool
AccessLog $dir/log/access_log
ErrorLog $dir/log/error_log
PageLog $dir/log/page_log
SystemGroup $(id -gn)
FileDevice No
CONF
    # As root cupsd runs its helpers as the lp user by default; any other
    # user runs the daemon and everything it starts as itself.
    if [ "$(id -u)" -ne 0 ]; then
        printf 'User %s\nGroup %s\n' "$(id -un)" "$(id -gn)" >> "$dir/conf/cups-files.conf"
    fi
}

run() {
    rm -f "$dir/cups.sock"
    configure
    echo "$$" > "$dir/daemon.pid"
    exec cupsd -f -c "$dir/conf/cupsd.conf" -s "$dir/conf/cups-files.conf" \
        >"$dir/log/cupsd.out" 2>&1
}

wait() {
    local pid=${pid_arg:?pid of the daemon}
    for _ in $(seq 200); do
        [ -S "$dir/cups.sock" ] && return 0
        if ! kill -0 "$pid" 2>/dev/null; then
            cat "$dir/log/"* >&2
            exit 1
        fi
        sleep 0.05
    done
    echo "cupsd did not come up" >&2
    exit 1
}

start() {
    "$0" run "$dir" </dev/null &
    local pid=$!
    pid_arg=$pid wait
    echo "$pid"
}

stop() {
    [ -f "$dir/daemon.pid" ] || exit 0
    local pid; pid=$(cat "$dir/daemon.pid")
    kill "$pid" 2>/dev/null || true
    for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
    kill -9 "$pid" 2>/dev/null || true
    rm -f "$dir/daemon.pid"
}

"$cmd"
