#!/usr/bin/env bash
# Builds the benchmarks (optimised as the program is, in build-bench) and
# runs them under a private X server and print system, as the tests run.
# Prints a table of figures; a slow figure never makes it fail, nor does a
# compiler warning.
#
#   scripts/bench.sh
#
# BUILD_DIR picks the build folder (default build-bench).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
build=${BUILD_DIR:-$root/build-bench}
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSCRIBALON_WERROR=OFF >/dev/null
cmake --build "$build" --target scribalon_bench -- -j "${BENCH_JOBS:-8}" >"$build/bench-build.log" 2>&1 ||
    { cat "$build/bench-build.log" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/scribalon-bench.XXXXXX")
xvfb_pid=
cleanup() {
    "$root/scripts/private-cups.sh" stop "$work/cups" || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

"$root/scripts/private-cups.sh" start "$work/cups" >/dev/null
export CUPS_SERVER="$work/cups/cups.sock"
export SCRIBALON_BENCH_PRINT_OUT="$work/cups/out"
lpadmin -p PDF -E -v "pdfsink:$SCRIBALON_BENCH_PRINT_OUT" -m raw 2>/dev/null
lpadmin -d PDF

exec {fd}<> <(:)
Xvfb -displayfd "$fd" -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
read -r -t 10 -u "$fd" display || { cat "$work/xvfb.log" >&2; exit 1; }
exec {fd}>&-
export DISPLAY=":$display"
export QT_QPA_PLATFORM=xcb
export HOME="$work/home" XDG_RUNTIME_DIR="$work/run"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

echo "load before: $(uptime)"
"$build/bench/scribalon_bench" || echo "benchmark ended with status $?"
echo "load after:  $(uptime)"
