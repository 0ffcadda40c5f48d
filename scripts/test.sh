#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# From a fresh Debian 12 machine to a passing test suite: installs what is
# missing, builds with warnings as errors, and runs the tests side by side,
# each with an X server, a print system and a D-Bus session of its own.
#
#   scripts/test.sh [ctest arguments...]     e.g. scripts/test.sh -R editor
#
# BUILD_DIR picks the build folder (default build-test); SCRIBALON_TARGETS,
# a space-separated list, builds only those targets instead of everything.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh" build run test
build=${BUILD_DIR:-$root/build-test}
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSCRIBALON_WERROR=ON -DBUILD_TESTING=ON >/dev/null
if [ -n "${SCRIBALON_TARGETS:-}" ]; then
    # shellcheck disable=SC2086
    cmake --build "$build" --target $SCRIBALON_TARGETS
else
    cmake --build "$build"
fi

# The print system and the X server, private to this run.
. "$root/scripts/services.sh"
work=$(mktemp -d "${TMPDIR:-/tmp}/scribalon-test.XXXXXX")
start_services "$work"
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
mkdir -p "$work/home"
export XDG_CACHE_HOME="$work/home/.cache" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share"

# Each test brings its own X server, print system and D-Bus session
# (tests/support/session.sh), so they run side by side; the services started
# above serve a test that runs without one. SCRIBALON_TEST_JOBS sets how many
# run at once (default: one a core).
dbus-run-session -- ctest --test-dir "$build" --output-on-failure --timeout 600 \
    --parallel "${SCRIBALON_TEST_JOBS:-$(nproc)}" "$@"
