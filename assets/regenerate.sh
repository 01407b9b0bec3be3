#!/bin/sh
# Redraws every picture into assets/png/, the plan pictures of
# intersections into assets/plans/ and the desktop icon at every installed
# size into assets/icons/, with the generator in
# assets/generator/. Commit the changed PNG files; the normal build only
# embeds them. Optional: ASSETGEN_BUILD_DIR (default build-assetgen in the
# source root), and a file name as $1 to also write an overview sheet.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
build=${ASSETGEN_BUILD_DIR:-$root/build-assetgen}

cmake -S "$here/generator" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target zenod-assetgen

rm -f "$here"/png/*.png
if [ $# -ge 1 ]; then
  QT_QPA_PLATFORM=offscreen "$build/zenod-assetgen" "$here/png" --sheet "$1"
else
  QT_QPA_PLATFORM=offscreen "$build/zenod-assetgen" "$here/png"
fi
rm -f "$here"/plans/*.png
QT_QPA_PLATFORM=offscreen "$build/zenod-assetgen" --plans "$here/plans"
rm -f "$here"/icons/*.png
QT_QPA_PLATFORM=offscreen "$build/zenod-assetgen" --icons "$here/icons"
