#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The command line of the built program, case by case: what it prints on
# standard output and standard error, and its exit status. Each case runs
# with the test command's X server unless it takes the display away.
#
#   tests/cmdline/run.sh PROGRAM
set -uo pipefail
program=${1:?program}
version=Scribalon\ 2.0.0
failures=0 count=0
out=$(mktemp) err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT

# NAME; ENVIRONMENT (env arguments); ARGUMENTS; STATUS; STDOUT; STDERR
# STDOUT and STDERR are extended regular expressions for the whole text
# ('' for none); ENVIRONMENT "-" for the test's own.
cases=(
    "help;-;--help;0;^Usage: scribalon \[--help \| --version\]\n.*\n  -h, --help +Show this help and exit\.\n  -v, --version +Show the version and exit\.\n;"
    "short help;-;-h;0;^Usage: scribalon ;"
    "version;-;--version;0;^$version\n$;"
    "short version;-;-v;0;^$version\n$;"
    "version without a display;-u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM;--version;0;^$version\n$;"
    "help without a display;-u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM;--help;0;^Usage: scribalon ;"
    "unknown long option;-;--bogus;2;;^scribalon: Unknown option 'bogus'\.\nTry 'scribalon --help' for more information\.\n$"
    "unknown short option;-;-x;2;;^scribalon: Unknown option 'x'\.\nTry 'scribalon --help' for more information\.\n$"
    "Qt's own option;-;-platform xcb;2;;^scribalon: Unknown option 'platform'\.\n"
    "an argument;-;notes.txt;2;;^scribalon: unexpected argument 'notes\.txt'\nTry 'scribalon --help' for more information\.\n$"
    "help and an unknown option;-;--help --bogus;2;;^scribalon: Unknown option 'bogus'\.\n"
    "no display at all;-u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM;;1;;^scribalon: no display: neither DISPLAY nor WAYLAND_DISPLAY is set\n$"
    "an X display that does not answer;-u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=:4095;;1;;^scribalon: no display: cannot open the X display ':4095', WAYLAND_DISPLAY is not set\n$"
    "neither display answers;-u QT_QPA_PLATFORM DISPLAY=:4095 WAYLAND_DISPLAY=scribalon-none;;1;;^scribalon: no display: cannot open the X display ':4095', cannot connect to the Wayland display 'scribalon-none'\n$"
    "xcb asked for, no X display;-u DISPLAY QT_QPA_PLATFORM=xcb;;1;;^scribalon: no display: DISPLAY is not set\n$"
    "wayland asked for, no compositor;WAYLAND_DISPLAY=scribalon-none QT_QPA_PLATFORM=wayland;;1;;^scribalon: no display: cannot connect to the Wayland display 'scribalon-none'\n$"
)

# The whole text of FILE matches the extended regular expression RE
# (newlines written \n); an empty RE wants an empty file.
matches() {
    local file=$1 re=$2
    if [ -z "$re" ]; then
        [ ! -s "$file" ]
    else
        # One line with the newlines spelled out, so that the pattern spans them.
        awk '{printf "%s\\n", $0}' "$file" | grep -E -- "$re" >/dev/null
    fi
}

for row in "${cases[@]}"; do
    IFS=';' read -r name environment arguments status stdout stderr <<<"$row"
    count=$((count + 1))
    envargs=()
    [ "$environment" = - ] || read -r -a envargs <<<"$environment"
    read -r -a args <<<"$arguments"
    # A bound, not a measure: a program that opened its windows instead of
    # answering would otherwise never end.
    timeout 20 env "${envargs[@]}" "$program" "${args[@]}" >"$out" 2>"$err" </dev/null
    got=$?
    problems=()
    [ "$got" -eq "$status" ] || problems+=("exit status $got, not $status")
    # The texts have their newlines as the two characters \n.
    stdout_re=$(sed 's/\\n/\\\\n/g' <<<"$stdout") stderr_re=$(sed 's/\\n/\\\\n/g' <<<"$stderr")
    matches "$out" "$stdout_re" || problems+=("standard output: $(head -c 300 "$out")")
    matches "$err" "$stderr_re" || problems+=("standard error: $(head -c 300 "$err")")
    if [ ${#problems[@]} -gt 0 ]; then
        failures=$((failures + 1))
        echo "FAIL: $name (scribalon $arguments): ${problems[*]}"
    else
        echo "ok: $name"
    fi
done
echo "$((count - failures)) passed, $failures failed"
[ "$failures" -eq 0 ]
