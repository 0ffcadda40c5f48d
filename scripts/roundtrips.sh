#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Counts the X round trips of each glyph key: the program runs behind
# xtrace (Debian xtrace) on a private X server, glyph keys come from
# xdotool, and for every key press the requests the program sends before
# the first picture it puts into the glyph document are read from the
# trace; each of them that the X server answers is one round trip the
# glyph waits for. Prints the figures; never fails on a figure.
#
#   scripts/roundtrips.sh [BUILD_DIR]     (default build-test, built already)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-test}
program=$build/bin/scribalon
[ -x "$program" ] || { echo "no $program: build it first" >&2; exit 1; }
command -v xtrace >/dev/null || { echo "xtrace is not installed" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/scribalon-roundtrips.XXXXXX")
pids=()
cleanup() {
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT

# A free display number for the X server, another for xtrace's.
free_display() {
    local n=$1
    while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
    echo "$n"
}
real=$(free_display 170)
Xvfb ":$real" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 100); do [ -e "/tmp/.X11-unix/X$real" ] && break; sleep 0.05; done
fake=$(free_display $((real + 1)))
export DISPLAY=:$real
xtrace -n -d ":$real" -D ":$fake" -o "$work/trace" -- env DISPLAY=":$fake" "$program" \
    >"$work/program.log" 2>&1 &
pids+=($!)

# The start screen, its button to the editor, the editor with the focus.
wait_window() {
    local id=""
    for _ in $(seq 200); do
        id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1) || true
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.05
    done
    return 1
}
splash=$(wait_window '^Scribalon Version 2.0$')
eval "$(xdotool getwindowgeometry --shell "$splash")"
xdotool mousemove $((X + 3465 / 15 + 56)) $((Y + 4065 / 15 + 12)) click 1
editor=$(wait_window '^Scribalon$')
xdotool windowfocus --sync "$editor"
# The first key loads the keyboard map; it is not counted.
xdotool key --delay 50 x
keys=${KEYS:-abcdefghijklmnopqrstuvwxyz0123456789}
echo "load: $(cat /proc/loadavg)"
xdotool type --delay 50 "$keys"
sleep 1 # the last key's requests reach the trace
kill "${pids[1]}" 2>/dev/null || true

python3 - "$work/trace" <<'EOF'
import re, sys
lines = open(sys.argv[1], errors="replace").read().split("\n")
answered = set()
for l in lines:
    m = re.match(r"\d+:>:([0-9a-f]+):\d+: Reply to", l)
    if m:
        answered.add(m.group(1))
# The glyph document starts 193 pixels down the editor's client area.
counts, names = [], {}
i, presses = 0, 0
while i < len(lines):
    if " Event KeyPress(" in lines[i]:
        presses += 1
        asked = []
        j = i + 1
        while j < len(lines) and " Event KeyPress(" not in lines[j]:
            m = re.match(r"\d+:<:([0-9a-f]+):\s*\d+: (?:[\w-]+)?Request\(\d+(?:,\d+)?\): (\w+)", lines[j])
            if m:
                if m.group(2) == "PutImage":
                    y = re.search(r"dst-y=(\d+)", lines[j])
                    if y and int(y.group(1)) >= 193:
                        break
                if m.group(1) in answered:
                    asked.append(m.group(2))
            j += 1
        if presses > 1:  # the first key loads the keyboard map
            counts.append(len(asked))
            for n in asked:
                names[n] = names.get(n, 0) + 1
        i = j
    i += 1
if not counts:
    print("no glyph key found in the trace")
    sys.exit(0)
counts.sort()
print(f"glyph keys: {len(counts)}; round trips before the first pixels of the glyph: "
      f"median {counts[len(counts) // 2]}, max {counts[-1]}, min {counts[0]}")
print("requests answered before the pixels, over all keys: " +
      (", ".join(f"{n} {c}" for n, c in sorted(names.items())) or "none"))
EOF
