#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The desktop files agree with each other and promise nothing that is not
# there: the desktop entry is named after the AppStream ID and is the
# AppStream data's launchable, it asks for startup notification, the
# program names the same entry to the desktop, and the AppStream data gives
# no address at all (the project has no web site, screenshots or bug
# tracker of its own to point at).
#
#   tests/package/desktopfiles.sh SOURCE_DIR
set -euo pipefail
src=${1:?source folder}
dist=$src/dist
metainfo=$(ls "$dist"/*.metainfo.xml)
failures=0
check() { # NAME, then the command that must succeed
    local name=$1
    shift
    if "$@"; then echo "PASS: $name"; else echo "FAIL: $name"; failures=$((failures + 1)); fi
}
id=$(sed -n 's:.*<id>\(.*\)</id>.*:\1:p' "$metainfo")
entry=$dist/$id.desktop
check "one AppStream ID" test "$(grep -c '<id>' "$metainfo")" -eq 1
check "AppStream file named after the ID" test "$metainfo" = "$dist/$id.metainfo.xml"
check "desktop entry named after the ID" test -f "$entry"
check "no other desktop entry" test "$(ls "$dist"/*.desktop)" = "$entry"
check "the entry is the launchable" \
    grep -Fqx "  <launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo"
check "startup notification" grep -Fqx 'StartupNotify=true' "$entry"
check "the program names the entry" \
    grep -Fq "setDesktopFileName(QStringLiteral(\"$id\"))" "$src/app/main.cpp"
check "no address in the AppStream data" test "$(grep -Ec '<url|<image|https?://' "$metainfo")" -eq 0
check "the entry installed under its name" \
    grep -Fq "install(FILES $id.desktop DESTINATION" "$dist/CMakeLists.txt"
echo "$((9 - failures)) passed, $failures failed"
[ "$failures" -eq 0 ]
