#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The README's two commands on a Debian 12 that has nothing but its base
# system: makes a minimal root with debootstrap (from this machine's own apt
# sources), puts a clean clone of the current commit into it, and runs there,
# as root, what a new user runs:
#
#   1. scripts/run.sh: installs the build and run lists, builds, starts the
#      program; it must show its start screen ("Scribalon Version 2.0",
#      443 x 326 pixels) on an X server of ours;
#   2. scripts/test.sh: installs the test list, builds, runs the whole
#      suite, without a network (only lo), so no print system or X server of
#      this machine is reachable.
#
#   tests/freshroot/run.sh
#
# Environment:
#   FRESHROOT_CACHE   folder kept between runs for downloaded packages
#                     (default /var/cache/scribalon-freshroot; "none" for
#                     none). apt and debootstrap check every file against
#                     the signed archive indexes, and the root still starts
#                     from the base system, so the lists are proven all the
#                     same.
#   FRESHROOT_DIR     where the root is made (default /var/tmp)
#   FRESHROOT_SHOT    a PNG file for a screenshot of the start screen
#   FRESHROOT_KEEP=1  keeps the root afterwards (for a look inside)
#
# Needs root. Everything runs in a mount and PID namespace of its own: when
# the script ends, however it ends, the kernel ends every process started
# inside and drops every mount; only then is the root removed.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
src=$(cd "$here/../.." && pwd)

[ "$(id -u)" -eq 0 ] || { echo "tests/freshroot/run.sh needs root (debootstrap, chroot)" >&2; exit 1; }

if [ "${FRESHROOT_INSIDE:-}" != 1 ]; then
    # This machine's own tools for the check (debootstrap, an X server to
    # look at the start screen on).
    "$src/scripts/setup.sh" freshroot
    base=${FRESHROOT_DIR:-/var/tmp}
    root=$(mktemp -d "$base/scribalon-root.XXXXXX")
    chmod 755 "$root" # the root directory of a system: every user enters it
    status=0
    FRESHROOT_INSIDE=1 FRESHROOT_ROOT=$root \
        unshare --mount --pid --fork --kill-child --propagation private -- "$0" "$@" || status=$?
    # The namespace is gone: nothing is mounted inside the root any more
    # (and never was outside it), no process runs in it.
    if [ "${FRESHROOT_KEEP:-}" = 1 ]; then
        echo "the root is kept in $root"
    else
        rm -rf --one-file-system "$root"
    fi
    exit "$status"
fi

root=$FRESHROOT_ROOT
cache=${FRESHROOT_CACHE:-/var/cache/scribalon-freshroot}
[ "$cache" = none ] && cache=
start=$SECONDS
step_start=$SECONDS
steps=()
xdir=
step() {
    local now=$SECONDS
    [ -z "${step_name:-}" ] || steps+=("$(printf '%-44s %5d s' "$step_name" $((now - step_start)))")
    step_name=$1
    step_start=$now
    [ -z "$1" ] || echo "=== $1"
}
report() {
    local status=$?
    step ""
    # What was downloaded goes into the cache for the next run.
    if [ -n "$cache" ] && [ -d "$root/var/cache/apt/archives" ]; then
        copy_debs "$root/var/cache/apt/archives" "$cache/apt" || true
    fi
    echo "=== fresh root steps (on $(nproc) cores; load $(cut -d' ' -f1-3 /proc/loadavg))"
    printf '%s\n' "${steps[@]}"
    printf '%-44s %5d s\n' "total" $((SECONDS - start))
    [ "$status" -eq 0 ] && echo "fresh root: passed" || echo "fresh root: FAILED (status $status)"
    # The suite's count, last: "N% tests passed, F tests failed out of T".
    local summary
    summary=$(grep -E '^[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+' "$xdir/test.log" 2>/dev/null | tail -1 || true)
    if [[ $summary =~ ([0-9]+)\ tests?\ failed\ out\ of\ ([0-9]+) ]]; then
        echo "suite: $((BASH_REMATCH[2] - BASH_REMATCH[1])) passed, ${BASH_REMATCH[1]} failed"
    fi
}
trap report EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
# FROM TO: the packages of one folder into another, as links where they can
# be, those there already left alone.
copy_debs() {
    find "$1" -maxdepth 1 -name '*.deb' -exec cp -l -n -t "$2" {} + 2>/dev/null ||
        find "$1" -maxdepth 1 -name '*.deb' -exec cp -n -t "$2" {} +
}

# The machine's own Debian mirror, from its deb822 sources.
mirror=
for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    mirror=$(awk '/^URIs:/ { uri = $2 } /^Suites:/ && / bookworm( |$)/ { print uri; exit }' "$f")
    [ -n "$mirror" ] && break
done
[ -n "$mirror" ] || fail "no bookworm source in /etc/apt/sources.list.d/*.sources"

step "debootstrap (minbase) from $mirror"
cache_opt=()
if [ -n "$cache" ]; then
    mkdir -p "$cache/debootstrap" "$cache/apt/partial"
    cache_opt=(--cache-dir="$cache/debootstrap")
fi
# One debootstrap at a time writes into the cache.
${cache:+flock "$cache/debootstrap.lock"} debootstrap --variant=minbase "${cache_opt[@]}" bookworm "$root" "$mirror" \
    >"$root.debootstrap.log" 2>&1 ||
    { tail -n 30 "$root.debootstrap.log" >&2; rm -f "$root.debootstrap.log"; fail "debootstrap"; }
rm -f "$root.debootstrap.log"
echo "base system: $(chroot "$root" dpkg-query -W -f='.\n' | wc -l) packages"

step "set up the root (apt sources, mounts, clone)"
# The machine's apt sources and its settings for fetching, nothing else.
rm -f "$root/etc/apt/sources.list"
cp /etc/apt/sources.list.d/*.sources "$root/etc/apt/sources.list.d/"
for f in /etc/apt/apt.conf.d/*; do
    grep -q '^[[:space:]]*Acquire::' "$f" 2>/dev/null && cp "$f" "$root/etc/apt/apt.conf.d/"
done
cp /etc/resolv.conf "$root/etc/resolv.conf"
# No daemon that a package brings starts inside the root.
printf '#!/bin/sh\nexit 101\n' >"$root/usr/sbin/policy-rc.d"
chmod 755 "$root/usr/sbin/policy-rc.d"
# The root is a mount point of its own, as / is on a machine (the tests
# make mounts private below it).
mount --bind "$root" "$root"
mount -t proc proc "$root/proc"
mount --rbind /sys "$root/sys"
mount --rbind /dev "$root/dev"
mount -t tmpfs -o mode=1777 tmpfs "$root/tmp"
# The packages downloaded before, as links: apt checks each against the
# archive's signed indexes before it uses it. Runs at the same time do not
# share a folder apt locks.
if [ -n "$cache" ]; then
    copy_debs "$cache/apt" "$root/var/cache/apt/archives"
fi
# An X server for the start screen, as the user's desktop would give one:
# its socket folder is the only thing of this machine the root sees.
mkdir -p "$root/tmp/.X11-unix"
chmod 1777 "$root/tmp/.X11-unix"
. "$src/scripts/services.sh"
xdir=$root/var/log/freshroot
mkdir -p "$xdir"
mkdir -p /tmp/.X11-unix
mount --bind "$root/tmp/.X11-unix" /tmp/.X11-unix
start_xvfb "$xdir"

# A clean clone of the commit this tree is at: what is committed, nothing else.
commit=$(git -C "$src" rev-parse HEAD)
git clone -q --no-checkout "$src" "$root/root/scribalon"
git -C "$root/root/scribalon" checkout -q --detach "$commit"
echo "commit $commit"

# A login-like environment for root inside the root: nothing of this
# script's environment but what is named here.
in_root() {
    local pass=()
    [ -z "${CMAKE_BUILD_PARALLEL_LEVEL:-}" ] || pass+=("CMAKE_BUILD_PARALLEL_LEVEL=$CMAKE_BUILD_PARALLEL_LEVEL")
    chroot "$root" env -i HOME=/root USER=root LOGNAME=root SHELL=/bin/bash LANG=C.UTF-8 \
        PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin TERM=dumb "${pass[@]}" \
        "$@"
}

step "scripts/run.sh: install build and run lists, build, start"
in_root bash -c "cd /root/scribalon && DISPLAY=$DISPLAY exec scripts/run.sh" \
    </dev/null >"$xdir/run.log" 2>&1 &
program=$!
splash=
until [ -n "$splash" ]; do
    if ! kill -0 "$program" 2>/dev/null; then
        tail -n 40 "$xdir/run.log" >&2
        fail "scripts/run.sh ended before the start screen appeared"
    fi
    splash=$(xdotool search --onlyvisible --name '^Scribalon Version 2\.0$' 2>/dev/null || true)
    [ -n "$splash" ] || sleep 1
done
splash=${splash%%$'\n'*}
installed=$(chroot "$root" dpkg-query -W -f='.\n' | wc -l)
# The window is the program's, started inside the root, at the start
# screen's size.
# Process ids as the program gives them are those of this PID namespace,
# which the root's /proc shows.
pid=$(xdotool getwindowpid "$splash")
exe=$(readlink "$root/proc/$pid/exe" || true)
[ "$(readlink "$root/proc/$pid/root" || true)" = "$root" ] && [ "$exe" = "$root/root/scribalon/build/bin/scribalon" ] ||
    fail "the start screen's window belongs to process $pid ('$exe'), not to the program built in the root"
eval "$(xdotool getwindowgeometry --shell "$splash")"
[ "${WIDTH}x${HEIGHT}" = 443x326 ] || fail "the start screen is ${WIDTH}x${HEIGHT}, not 443x326"
if [ -n "${FRESHROOT_SHOT:-}" ]; then
    import -window root "$FRESHROOT_SHOT" && echo "screenshot: $FRESHROOT_SHOT"
fi
echo "start screen shown: window $splash, ${WIDTH}x${HEIGHT}; $installed packages installed"
kill "$pid"
wait "$program" 2>/dev/null || true

step "scripts/setup.sh test: install the test list"
in_root bash -c 'cd /root/scribalon && exec scripts/setup.sh test' </dev/null
echo "$(chroot "$root" dpkg-query -W -f='.\n' | wc -l) packages installed"

step "scripts/test.sh: build, the whole suite (no network)"
# A network namespace of its own with only lo: nothing of this machine's
# (its print system on localhost:631, its X servers' abstract sockets)
# answers inside.
unshare --net -- bash -c 'ip link set lo up && exec "$@"' bash \
    chroot "$root" env -i HOME=/root USER=root LOGNAME=root SHELL=/bin/bash LANG=C.UTF-8 \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin TERM=dumb \
    ${CMAKE_BUILD_PARALLEL_LEVEL:+CMAKE_BUILD_PARALLEL_LEVEL=$CMAKE_BUILD_PARALLEL_LEVEL} \
    bash -c 'cd /root/scribalon && exec scripts/test.sh' </dev/null 2>&1 | tee "$xdir/test.log"
