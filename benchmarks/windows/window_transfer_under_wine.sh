#!/usr/bin/env bash
# Timed run (not a test): the configurator's window under wine (Xvfb, no
# window manager) writes and then reads the largest configuration through a
# wine COM port to zenod-emulator at the real 57600 baud, the port chosen in
# "Порт ДК" and the frame trace on (the safeguards off, so that the write is
# the write alone); prints, for each, the frame trace's span against the
# wire time of its bytes (target: at most 1.10) and the time from the click
# to the last frame.
#   window_transfer_under_wine.sh [BUILD_WINDOWS [BUILD_LINUX]]
root=$(cd "$(dirname "$0")/../.." && pwd)
windows_build=${1:-$root/build-windows}
linux_build=${2:-$root/build}
WINE=/usr/lib/wine/wine64
source "$root/tests/windows/wine_env.sh"
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$windows_build/CMakeCache.txt")
exe="$windows_build/package/zenod-configurator-$version/zenod-configurator.exe"
mkdir -p "$scratch/work" "$scratch/program"
cd "$scratch/work"
"$linux_build/benchmarks/transfer/make_largest_project" largest.ptm

settings=$(find "$WINEPREFIX/drive_c/users" -maxdepth 3 -type d -path '*/AppData/Roaming' | head -1)/Zenod
mkdir -p "$settings"
printf '[write]\r\nverify=false\r\nbackup=false\r\n[link]\r\ntrace=true\r\nport=COM5\r\n' >"$settings/zenod-configurator.ini"

wine_display
ZENOD_PROGRAM_DIR="$scratch/program" "$WINE" "$exe" largest.ptm >"$scratch/window.log" 2>&1 &
on_exit "kill $!"
window=
for _ in $(seq 1 900); do
  window=$(xdotool search --onlyvisible --name 'largest' 2>/dev/null | head -1 || true)
  [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || { echo "no main window on $DISPLAY: $(cat "$scratch/window.log")" >&2; exit 1; }
sleep 2
"$linux_build/tools/emulator/zenod-emulator" --link "$WINEPREFIX/dosdevices/com5" --paced >/dev/null 2>&1 &
on_exit "kill $!"
until [ -L "$WINEPREFIX/dosdevices/com5" ]; do sleep 0.1; done
eval "$(xdotool getwindowgeometry --shell "$window")"
xdotool mousemove $((X + 560)) $((Y + 55)) click 1   # "Связь с ДК", the fifth tab
sleep 1
trace="$scratch/program/trace.txt"

# measure NAME X Y: clicks the button at X, Y of the window, waits until the
# trace has been quiet for 3 s after its last frame, and prints its figures.
measure() {
  local name=$1 x=$2 y=$3
  rm -f "$trace"
  local start
  start=$(date +%s.%N)
  xdotool mousemove $((X + x)) $((Y + y)) click 1
  local size=-1 quiet=0
  while ((quiet < 30)); do
    sleep 0.1
    local now
    now=$(stat -c %s "$trace" 2>/dev/null || echo 0)
    if [ "$now" = "$size" ] && [ "$now" != 0 ]; then quiet=$((quiet + 1)); else quiet=0; size=$now; fi
  done
  echo "$name: $(python3 "$root/benchmarks/windows/trace_wire_time.py" "$trace")" \
       "click_to_last_frame_s=$(echo "$(date -r "$trace" +%s.%N) - $start" | bc)"
  cp "$trace" "$scratch/work/trace-$name.txt"
  # The message at the end goes with Return.
  sleep 1
  xdotool key Return
  sleep 3
}
measure write 89 140
# "Читать из ДК" asks whether to save the project first: "Нет" (Escape).
rm -f "$trace"
xdotool mousemove $((X + 89)) $((Y + 164)) click 1
for _ in $(seq 1 100); do
  question=$(xdotool search --onlyvisible --name '^Читать из ДК$' 2>/dev/null | head -1 || true)
  [ -n "$question" ] && break
  sleep 0.1
done
[ -n "$question" ] && xdotool key --window "$question" Escape
size=-1 quiet=0
while ((quiet < 30)); do
  sleep 0.1
  now=$(stat -c %s "$trace" 2>/dev/null || echo 0)
  if [ "$now" = "$size" ] && [ "$now" != 0 ]; then quiet=$((quiet + 1)); else quiet=0; size=$now; fi
done
echo "read: $(python3 "$root/benchmarks/windows/trace_wire_time.py" "$trace")"
