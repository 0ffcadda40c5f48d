#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the benchmarks (optimised as the program is, in build-bench) and
# runs them under a private X server and print system, inside a D-Bus
# session as on a desktop (and as the tests run): without one, the toolkit's
# accessibility bridge spends milliseconds looking for a bus at every start.
# Prints a table of figures; a slow figure never makes it fail, nor does a
# compiler warning.
#
#   scripts/bench.sh              every section: keystrokes (in process and
#                                 through the X server), painting, printing,
#                                 the print stall, memory, Copy as Picture,
#                                 start-up
#   scripts/bench.sh --only keystrokes,startup
#                                 only the sections named (--list names them)
#   scripts/bench.sh --only keystrokes --sizes 100000 --rows periodic:start
#                                 some keystroke rows only: sizes, and text
#                                 shapes alone or at a caret place
#
# BUILD_DIR picks the build folder (default build-bench).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh" build run test
build=${BUILD_DIR:-$root/build-bench}
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSCRIBALON_WERROR=OFF -DBUILD_TESTING=ON >/dev/null
cmake --build "$build" --target scribalon_bench -- -j "${BENCH_JOBS:-8}" >"$build/bench-build.log" 2>&1 ||
    { cat "$build/bench-build.log" >&2; exit 1; }

. "$root/scripts/services.sh"
work=$(mktemp -d "${TMPDIR:-/tmp}/scribalon-bench.XXXXXX")
start_services "$work"
export HOME="$work/home" XDG_RUNTIME_DIR="$work/run"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

echo "load before: $(cat /proc/loadavg)"
# The accessibility bridge on, as under a screen reader.
dbus-run-session -- env QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$build/bench/scribalon_bench" "$@" 2> >(grep -v 'Failed to set fd limit' >&2) ||
    echo "benchmark ended with status $?"
echo "load after:  $(cat /proc/loadavg)"
