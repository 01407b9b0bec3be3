#!/usr/bin/env bash
# Runs a Windows program under wine, headless, in a wine prefix made for this
# run and removed after it:
#   run_under_wine.sh [--serial-peer] WINE PROGRAM [ARGUMENTS...]
# With --serial-peer, COM7 of the prefix is a pseudo-terminal whose other end
# is serial_peer.py, and ZENOD_TEST_COM names it. Setting up the prefix takes
# about 15 s; the exit status is the program's.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
serial_peer=0
if [ "${1:-}" = --serial-peer ]; then
  serial_peer=1
  shift
fi
wine=$1
shift
[ -x "$wine" ] || { echo "run_under_wine.sh: no wine at $wine (install wine64)" >&2; exit 2; }
wineserver=$(dirname "$wine")/wineserver
prefix=$(mktemp -d "${TMPDIR:-/tmp}/zenod-wine-XXXXXX")
peer_pid=
cleanup() {
  [ -z "$peer_pid" ] || kill "$peer_pid" 2>/dev/null || true
  WINEPREFIX="$prefix" "$wineserver" -k >/dev/null 2>&1 || true
  WINEPREFIX="$prefix" "$wineserver" -w >/dev/null 2>&1 || true
  rm -rf "$prefix"
}
trap cleanup EXIT
# No display, no debug messages, and no offer to install wine's Mono or Gecko.
unset DISPLAY WAYLAND_DISPLAY
export WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
if ((serial_peer)); then
  # The prefix must exist before a COM port can be added to it.
  "$wine" wineboot --init >/dev/null 2>&1
  coproc peer { exec python3 "$here/serial_peer.py" "$prefix/dosdevices/com7"; }
  peer_pid=$peer_PID
  read -r _ <&"${peer[0]}"
  export ZENOD_TEST_COM=COM7
fi
"$wine" "$@"
