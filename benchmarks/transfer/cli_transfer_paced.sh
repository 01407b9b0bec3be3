#!/usr/bin/env bash
# Timed run (not a test): zenod-cli writes (without backup and verify) and
# reads the largest configuration that fits over three lines at 57600 baud:
#   usb    zenod-emulator --paced (bytes reach the port once per millisecond)
#   uart   zenod-emulator --paced-uart (each byte as its last bit arrives)
#   pacer  the unpaced zenod-emulator behind byte_pacer, a pacing of its own
# and prints, for each, the span of the frame trace, the wire time of its
# bytes and their ratio (target: at most 1.03).
#   cli_transfer_paced.sh [BUILD]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build}
scratch=$(mktemp -d)
pids=()
trap 'kill "${pids[@]}" 2>/dev/null || true; rm -rf "$scratch"' EXIT
cd "$scratch"
"$build/benchmarks/transfer/make_largest_project" largest.ptm
wait_for() { until [ -L "$1" ]; do sleep 0.1; done; }
for line in usb uart pacer; do
  case $line in
    usb)  "$build/tools/emulator/zenod-emulator" --link "$scratch/$line" --paced >/dev/null 2>&1 & pids+=($!); port=$scratch/$line ;;
    uart) "$build/tools/emulator/zenod-emulator" --link "$scratch/$line" --paced-uart >/dev/null 2>&1 & pids+=($!); port=$scratch/$line ;;
    pacer)
      "$build/tools/emulator/zenod-emulator" --link "$scratch/controller" >/dev/null 2>&1 & pids+=($!)
      wait_for controller
      "$build/benchmarks/transfer/byte_pacer" "$scratch/controller" "$scratch/$line" & pids+=($!)
      port=$scratch/$line ;;
  esac
  wait_for "$port"
  for command in write read; do
    arguments=(--port "$port" --trace "trace-$line-$command.txt")
    [ "$command" = write ] && arguments+=(--no-backup --no-verify largest.ptm) || arguments+=(read.ptm)
    QT_QPA_PLATFORM=offscreen "$build/src/cli/zenod-cli" "$command" "${arguments[@]}" >/dev/null 2>messages.txt \
      || { echo "$line $command failed:" >&2; cat messages.txt >&2; exit 1; }
    echo "$line $command: $(python3 "$root/benchmarks/windows/trace_wire_time.py" "trace-$line-$command.txt")"
  done
done
