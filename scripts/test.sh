#!/usr/bin/env bash
# From a fresh Debian 12 machine to a passing test suite: installs what is
# missing, builds with warnings as errors, starts a private print system and
# an X server, and runs every test inside a D-Bus session.
#
#   scripts/test.sh [ctest arguments...]     e.g. scripts/test.sh -R editor
#
# BUILD_DIR picks the build folder (default build-test); SCRIBALON_TARGETS,
# a space-separated list, builds only those targets instead of everything.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
build=${BUILD_DIR:-$root/build-test}
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSCRIBALON_WERROR=ON >/dev/null
if [ -n "${SCRIBALON_TARGETS:-}" ]; then
    # shellcheck disable=SC2086
    cmake --build "$build" --target $SCRIBALON_TARGETS
else
    cmake --build "$build"
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/scribalon-test.XXXXXX")
xvfb_pid=
cleanup() {
    "$root/scripts/private-cups.sh" stop "$work/cups" || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# The print system: a private daemon whose default queue "PDF" keeps each job
# as a PDF file in $SCRIBALON_TEST_PRINT_OUT.
"$root/scripts/private-cups.sh" start "$work/cups" >/dev/null
export CUPS_SERVER="$work/cups/cups.sock"
export SCRIBALON_TEST_CUPS_DIR="$work/cups"
export SCRIBALON_TEST_PRINT_OUT="$work/cups/out"
lpadmin -p PDF -E -v "pdfsink:$SCRIBALON_TEST_PRINT_OUT" -m raw 2>/dev/null
lpadmin -d PDF

# The X server, on the first free display.
exec {fd}<> <(:)
Xvfb -displayfd "$fd" -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
read -r -t 10 -u "$fd" display || { cat "$work/xvfb.log" >&2; exit 1; }
exec {fd}>&-
export DISPLAY=":$display"
export QT_QPA_PLATFORM=xcb
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
export HOME_FOR_TESTS="$work/home"
mkdir -p "$work/home"
export XDG_CACHE_HOME="$work/home/.cache" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share"

dbus-run-session -- ctest --test-dir "$build" --output-on-failure --timeout 600 "$@"
