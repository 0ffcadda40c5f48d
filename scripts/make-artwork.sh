#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Draws all artwork again and writes it into resources/ of this source tree
# (the files are committed; the program's build never needs the font).
#
#   scripts/make-artwork.sh [--contact-sheet FILE.png]
#
# Needs the hieroglyph font of Debian's fonts-ancient-scripts. BUILD_DIR
# picks the build folder (default build-artwork).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build-artwork}
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target scribalon_artgen
"$build/tools/scribalon_artgen" "$root/resources" "$@"
