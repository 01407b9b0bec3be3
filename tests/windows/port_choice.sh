#!/usr/bin/env bash
# The configurator under wine opens the port chosen in "Порт ДК": an adapter
# the registry lists without the Prolific name (COM5, "\Device\Silabser0",
# zenod-emulator behind it), which the automatic search does not find, is
# the one "Инф.о ДК" talks to when it is the choice kept in the settings;
# the frame trace shows the Controller's answer.
#   port_choice.sh WINE WINDOWS_CONFIGURATOR EMULATOR EXAMPLE.ptm
WINE=$1 windows_exe=$2 emulator=$3 example=$4
source "$(dirname "$0")/wine_env.sh"
command -v Xvfb >/dev/null && command -v xdotool >/dev/null ||
  { echo "port_choice.sh: Xvfb and xdotool are needed (scripts/bootstrap.sh)" >&2; exit 2; }

mkdir -p "$scratch/work" "$scratch/program"
cp "$example" "$scratch/work/crossroads.ptm"
wine_run reg add 'HKLM\HARDWARE\DEVICEMAP\SERIALCOMM' /v '\Device\Silabser0' /d COM5 /f >/dev/null 2>&1
settings=$(find "$WINEPREFIX/drive_c/users" -maxdepth 3 -type d -path '*/AppData/Roaming' | head -1)/Zenod
mkdir -p "$settings"
printf '[link]\r\ntrace=true\r\nport=COM5\r\n' >"$settings/zenod-configurator.ini"
"$emulator" --link "$WINEPREFIX/dosdevices/com5" >/dev/null 2>"$scratch/emulator.err" &
on_exit "kill $!"
for _ in $(seq 1 100); do [ -L "$WINEPREFIX/dosdevices/com5" ] && break; sleep 0.1; done
[ -L "$WINEPREFIX/dosdevices/com5" ] || { fail "the emulator did not start: $(cat "$scratch/emulator.err")"; finish; }

wine_display

cd "$scratch/work"
ZENOD_PROGRAM_DIR="$scratch/program" "$WINE" "$windows_exe" crossroads.ptm >"$scratch/window.log" 2>&1 &
on_exit "kill $!"
window=
for _ in $(seq 1 300); do
  window=$(xdotool search --onlyvisible --name 'crossroads' 2>/dev/null | head -1 || true)
  [ -n "$window" ] && break
  sleep 0.1
done
if [ -z "$window" ]; then
  fail "no main window: $(tail -3 "$scratch/window.log")"
  finish
fi
sleep 2
eval "$(xdotool getwindowgeometry --shell "$window")"
xdotool mousemove $((X + 560)) $((Y + 55)) click 1   # "Связь с ДК", the fifth tab
sleep 1
xdotool mousemove $((X + 83)) $((Y + 243)) click 1   # "Инф.о ДК"
trace="$scratch/program/trace.txt"
for _ in $(seq 1 100); do
  grep -q ' < ' "$trace" 2>/dev/null && break
  sleep 0.1
done
grep -q ' < ' "$trace" 2>/dev/null ||
  fail "no answer from the Controller on the chosen COM5 in the trace: $(head -5 "$trace" 2>/dev/null)"
finish
