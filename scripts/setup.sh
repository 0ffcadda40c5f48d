#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages of the given lists that are missing, and
# nothing else. Uses sudo when not run as root; without root or sudo it says
# what to run as root, and exits 1.
#
#   scripts/setup.sh LIST...     LIST: build, run or test (packages-LIST.txt)
#
# scripts/run.sh installs build and run, scripts/test.sh all three.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
[ $# -gt 0 ] || { echo "usage: $0 build|run|test..." >&2; exit 2; }
wanted=()
for list in "$@"; do
    file=$here/packages-$list.txt
    [ -f "$file" ] || { echo "$0: no package list $file" >&2; exit 2; }
    mapfile -t -O "${#wanted[@]}" wanted < <(sed -e 's/#.*//' -e 's/[[:space:]]//g' "$file" | grep -v '^$')
done
missing=()
for p in "${wanted[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
    [ "$status" = "install ok installed" ] || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=()
if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null; then
        lists=()
        for list in "$@"; do lists+=("scripts/packages-$list.txt"); done
        echo "$0: these packages are missing: ${missing[*]}" >&2
        echo "Install them as root (there is no sudo here), from the package lists ${lists[*]}:" >&2
        echo "  apt-get install --no-install-recommends ${missing[*]}" >&2
        exit 1
    fi
    sudo=(sudo)
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
# Another apt may hold the lock for a while: wait for it instead of failing.
"${sudo[@]}" apt-get -o DPkg::Lock::Timeout=600 update -qq
"${sudo[@]}" apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "${missing[@]}"
