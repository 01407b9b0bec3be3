#!/usr/bin/env bash
# Timed run (not a test): zenod-cli.exe under wine writes and reads the
# largest configuration that fits through a wine COM port to zenod-emulator
# at the real 57600 baud; prints, for each, the span of the frame trace, the
# wire time of its bytes and their ratio (target: at most 1.10), and the
# whole run's time with wine's start.
#   transfer_under_wine.sh [BUILD_WINDOWS [BUILD_LINUX]]
root=$(cd "$(dirname "$0")/../.." && pwd)
windows_build=${1:-$root/build-windows}
linux_build=${2:-$root/build}
WINE=/usr/lib/wine/wine64
source "$root/tests/windows/wine_env.sh"
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$windows_build/CMakeCache.txt")
cli="$windows_build/package/zenod-configurator-$version/zenod-cli.exe"
cd "$scratch"
"$linux_build/benchmarks/transfer/make_largest_project" largest.ptm
"$linux_build/tools/emulator/zenod-emulator" --link "$WINEPREFIX/dosdevices/com5" --paced >/dev/null 2>&1 &
on_exit "kill $!"
until [ -L "$WINEPREFIX/dosdevices/com5" ]; do sleep 0.1; done
for command in write read; do
  arguments=(--port COM5 --trace "trace-$command.txt")
  [ "$command" = write ] && arguments+=(--no-backup --no-verify largest.ptm) || arguments+=(read.ptm)
  start=$(date +%s.%N)
  wine_run "$cli" "$command" "${arguments[@]}" >/dev/null || { echo "$command failed" >&2; exit 1; }
  end=$(date +%s.%N)
  echo "$command: $(python3 "$root/benchmarks/windows/trace_wire_time.py" "trace-$command.txt")" \
       "whole_run_s=$(echo "$end - $start" | bc)"
done
