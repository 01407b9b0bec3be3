#!/usr/bin/env bash
# Under wine, a second start of the configurator hands its project to the
# first copy and ends with status 0: the first copy, started without a
# project, opens the one the second names (relative to the second's working
# folder) and keeps it in its "Последние проекты" (its settings file).
#   hand_over.sh WINE WINDOWS_CONFIGURATOR EXAMPLE.ptm
WINE=$1 windows_exe=$2 example=$3
source "$(dirname "$0")/wine_env.sh"
export QT_QPA_PLATFORM=offscreen

program_dir="$scratch/program"
mkdir -p "$program_dir" "$scratch/work"
cp "$example" "$scratch/work/cross.ptm"
# The first copy deletes a leftover plan file as it starts: that shows it is up.
echo "old plan" >"$program_dir/imit.snt"
# A Windows path: the program reads it as the folder on wine's drive Z:.
export ZENOD_PROGRAM_DIR="Z:$program_dir"

# The settings file, %APPDATA%\Zenod\zenod-configurator.ini of the prefix's user.
settings() { find "$WINEPREFIX/drive_c/users" -name zenod-configurator.ini -exec cat {} + 2>/dev/null || true; }
# eventually COMMAND...: true once the command succeeds, within two minutes.
eventually() {
  local _
  for _ in $(seq 1 1200); do "$@" && return 0; sleep 0.1; done
  return 1
}
plan_file_gone() { [ ! -e "$program_dir/imit.snt" ]; }
project_recent() { settings | grep -q 'work/cross\.ptm'; }

cd "$scratch"
wine_run "$windows_exe" >"$scratch/first.log" 2>&1 &
first=$!
on_exit "kill $first 2>/dev/null"
eventually plan_file_gone || fail "the first copy did not start: $(tail -3 "$scratch/first.log")"
project_recent && fail "the project is in the first copy's recent projects before it was handed over"

cd "$scratch/work"
status=0
timeout 120 "$WINE" "$windows_exe" cross.ptm >"$scratch/second.log" 2>&1 || status=$?
[ "$status" = 0 ] || fail "the second start ended with $status: $(tail -3 "$scratch/second.log")"
eventually project_recent || fail "the first copy did not open the handed project; its settings: $(settings)"
kill -0 "$first" 2>/dev/null || fail "the first copy ended"
finish
