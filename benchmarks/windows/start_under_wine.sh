#!/usr/bin/env bash
# Timed run (not a test): the configurator under wine on Xvfb, from its start
# to its main window shown with the example project, five times; prints each
# and the median (target: at most 2 s).
#   start_under_wine.sh [BUILD_WINDOWS]
root=$(cd "$(dirname "$0")/../.." && pwd)
windows_build=${1:-$root/build-windows}
WINE=/usr/lib/wine/wine64
source "$root/tests/windows/wine_env.sh"
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$windows_build/CMakeCache.txt")
exe="$windows_build/package/zenod-configurator-$version/zenod-configurator.exe"
display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
on_exit "kill $!"
export DISPLAY=$display
until xdotool getdisplaygeometry >/dev/null 2>&1; do sleep 0.1; done
cp "$root/examples/crossroads.ptm" "$scratch/"
cd "$scratch"
# The wine server stays up between the runs (wine_env.sh starts it
# persistent), as Windows does; the first run sets up wine's display driver
# and is not counted.
times=()
for run in 0 1 2 3 4 5; do
  start=$(date +%s%N)
  "$WINE" "$exe" crossroads.ptm >>"$scratch/configurator.log" 2>&1 &
  pid=$!
  for _ in $(seq 1 3000); do
    xdotool search --onlyvisible --name crossroads >/dev/null 2>&1 && break
    sleep 0.02
  done
  end=$(date +%s%N)
  # The next start must find no running copy (it would end at once).
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  while xdotool search --onlyvisible --name crossroads >/dev/null 2>&1; do sleep 0.05; done
  ((run == 0)) || times+=($(( (end - start) / 1000000 )))
done
sorted=($(printf '%s\n' "${times[@]}" | sort -n))
cat "$scratch/configurator.log" >&2
echo "start to window shown (ms): ${times[*]}; median ${sorted[2]}"
