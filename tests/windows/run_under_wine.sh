#!/usr/bin/env bash
# Runs a Windows program under wine, headless, in a wine prefix made for this
# run and removed after it: run_under_wine.sh WINE PROGRAM [ARGUMENTS...]
# The first start in a new prefix sets it up (about 15 s); the exit status is
# the program's.
set -euo pipefail
wine=$1
shift
[ -x "$wine" ] || { echo "run_under_wine.sh: no wine at $wine (install wine64)" >&2; exit 2; }
wineserver=$(dirname "$wine")/wineserver
prefix=$(mktemp -d "${TMPDIR:-/tmp}/zenod-wine-XXXXXX")
cleanup() {
  WINEPREFIX="$prefix" "$wineserver" -k 2>/dev/null || true
  WINEPREFIX="$prefix" "$wineserver" -w 2>/dev/null || true
  rm -rf "$prefix"
}
trap cleanup EXIT
# No display, no debug messages, and no offer to install wine's Mono or Gecko.
unset DISPLAY WAYLAND_DISPLAY
export WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
"$wine" "$@"
