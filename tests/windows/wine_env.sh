# Sourced by the scripts that test the Windows programs under wine: a wine
# prefix made for the run (removed on exit, with anything registered through
# on_exit), headless unless a script sets DISPLAY itself afterwards.
#   WINE must name wine64; `wine_run PROGRAM ARGS...` runs a Windows program.
set -euo pipefail
# A command that ends the script through set -e names itself: a set-up step
# of wine that fails would otherwise end a test without a word.
trap 'echo "${0##*/}: line $LINENO: \"$BASH_COMMAND\" ended with $?" >&2' ERR
[ -x "${WINE:-}" ] || { echo "${0##*/}: no wine at '${WINE:-}' (install wine64)" >&2; exit 2; }
wineserver=$(dirname "$WINE")/wineserver
scratch=$(mktemp -d "${TMPDIR:-/tmp}/zenod-wine-test-XXXXXX")
export WINEPREFIX="$scratch/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset WAYLAND_DISPLAY
exit_hooks=()
on_exit() { exit_hooks+=("$*"); }
wine_cleanup() {
  local hook
  for hook in "${exit_hooks[@]}"; do eval "$hook" || true; done
  "$wineserver" -k >/dev/null 2>&1 || true
  "$wineserver" -w >/dev/null 2>&1 || true
  rm -rf "$scratch"
}
trap wine_cleanup EXIT
# The wine server runs for the whole script with its own messages in a file
# (it lists its objects on standard error when a serial line drops, which
# would mix into the programs' standard error).
mkdir -p "$WINEPREFIX"
"$wineserver" -p 2>"$scratch/wineserver.log"
(unset DISPLAY; "$WINE" wineboot --init >/dev/null 2>&1)

wine_run() { "$WINE" "$@"; }

# An X display for the windows: an Xvfb on a display no other X server
# holds (it picks one and tells it), DISPLAY set to it, and the prefix's
# desktop, made without a display, ended so that the next start makes one
# there.
wine_display() {
  local display_fd display_number
  exec {display_fd}<> <(:)
  Xvfb -displayfd "$display_fd" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  on_exit "kill $!"
  read -r -u "$display_fd" display_number
  export DISPLAY=:$display_number
  for _ in $(seq 1 100); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done
  "$wineserver" -k >/dev/null 2>&1 || true
  "$wineserver" -w >/dev/null 2>&1 || true
}

failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
expect_same_file() {  # expect_same_file WHAT A B
  cmp -s "$2" "$3" && return
  fail "$1: $2 and $3 differ"
  diff -a "$2" "$3" 2>&1 | head -10 >&2 || true
}
finish() {
  if ((failures)); then
    echo "${0##*/}: $failures failure(s)" >&2
    exit 1
  fi
  echo "${0##*/}: all passed"
}
