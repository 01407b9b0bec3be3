#!/usr/bin/env bash
# zenod-cli.exe under wine writes and reads zenod-emulator through a wine COM
# port (COM5 -> the emulator's pseudo-terminal), paced and unpaced, byte for
# byte; a silent Controller, a line that drops and a missing COM port give
# the same messages and exit codes as the Linux zenod-cli against the same
# emulator:
#   cli_link.sh WINE WINDOWS_CLI LINUX_CLI EMULATOR EXAMPLE.ptm
WINE=$1 windows_cli=$2 linux_cli=$3 emulator=$4 example=$5
source "$(dirname "$0")/wine_env.sh"

work="$scratch/work"
mkdir -p "$work"
cd "$work"
cp "$example" crossroads.ptm
"$linux_cli" compile crossroads.ptm expected-images >/dev/null
"$linux_cli" decode expected-images expected.ptm

com_link="$WINEPREFIX/dosdevices/com5"
linux_link="$scratch/controller"
emulator_pid=
# start_emulator LINK IMAGES [OPTIONS...]: an emulator whose pseudo-terminal
# LINK points at, keeping its regions in IMAGES.
start_emulator() {
  local link=$1 images=$2; shift 2
  rm -f "$link"; mkdir -p "$images"
  "$emulator" --link "$link" --images "$images" "$@" >/dev/null 2>"$scratch/emulator.err" &
  emulator_pid=$!
  local tries=0
  until [ -L "$link" ]; do
    sleep 0.1; tries=$((tries + 1))
    ((tries < 100)) || { fail "the emulator did not start: $(cat "$scratch/emulator.err")"; return 1; }
  done
}
stop_emulator() {
  if [ -n "$emulator_pid" ]; then
    kill "$emulator_pid" 2>/dev/null || true   # a hung-up line has ended it already
    wait "$emulator_pid" 2>/dev/null || true
  fi
  emulator_pid=
}
on_exit stop_emulator

round_trip() {  # round_trip NAME [EMULATOR OPTIONS...]
  local name=$1; shift
  local images="$scratch/images-$name"
  start_emulator "$com_link" "$images" "$@" || return
  local rc=0
  wine_run "$windows_cli" write --port COM5 crossroads.ptm >"$name-write.out" 2>"$name-write.err" || rc=$?
  [ "$rc" = 0 ] || fail "$name: write ended with $rc: $(cat "$name-write.err") (standard output: $(cat "$name-write.out"))"
  rc=0
  wine_run "$windows_cli" read --port COM5 "$name-read.ptm" >"$name-read.out" 2>"$name-read.err" || rc=$?
  [ "$rc" = 0 ] || fail "$name: read ended with $rc: $(cat "$name-read.err") (standard output: $(cat "$name-read.out"); the emulator: $(cat "$scratch/emulator.err"))"
  stop_emulator
  local file
  for file in expected-images/*; do
    expect_same_file "$name: the Controller's ${file##*/}" "$file" "$images/${file##*/}"
  done
  expect_same_file "$name: the project read back" expected.ptm "$name-read.ptm"
}

round_trip unpaced
round_trip paced --paced

# A project with a Cyrillic name in a Cyrillic folder: its backup lands in
# the folder's "backups", the frame trace in the file named, both readable.
cyrillic_write() {
  mkdir -p "Проекты"
  cp crossroads.ptm "Проекты/Мой перекрёсток.ptm"
  start_emulator "$com_link" "$scratch/images-cyrillic" || return
  local rc=0
  wine_run "$windows_cli" write --port COM5 --trace "Проекты/Обмен ДК.txt" "Проекты/Мой перекрёсток.ptm" \
    >cyrillic.out 2>cyrillic.err || rc=$?
  stop_emulator
  [ "$rc" = 0 ] || { fail "Cyrillic write ended with $rc: $(cat cyrillic.err)"; return; }
  local backups=(Проекты/backups/*.ptm)
  [ -f "${backups[0]}" ] || fail "Cyrillic write: no backup in Проекты/backups ($(ls -R Проекты))"
  [ -s "Проекты/Обмен ДК.txt" ] || fail "Cyrillic write: no frame trace in 'Проекты/Обмен ДК.txt' ($(ls Проекты))"
}
cyrillic_write

# A failing command gives what the Linux program gives against the same
# emulator: exit code, standard output and standard error.
same_failure() {  # same_failure NAME "WINDOWS PORT" "LINUX PORT" [EMULATOR OPTIONS...]
  local name=$1 windows_port=$2 linux_port=$3; shift 3
  local rc_windows=0 rc_linux=0
  if [ "$windows_port" = COM5 ]; then start_emulator "$com_link" "$scratch/f-$name-w" "$@" || return; fi
  wine_run "$windows_cli" write --no-backup --port "$windows_port" crossroads.ptm \
    >"$name-w.out" 2>"$name-w.err" || rc_windows=$?
  stop_emulator
  if [ "$windows_port" = COM5 ]; then start_emulator "$linux_link" "$scratch/f-$name-l" "$@" || return; fi
  "$linux_cli" write --no-backup --port "$linux_port" crossroads.ptm >"$name-l.out" 2>"$name-l.err" || rc_linux=$?
  stop_emulator
  [ "$rc_windows" != 0 ] || fail "$name: the write reported success"
  [ "$rc_windows" = "$rc_linux" ] || fail "$name: exit code $rc_windows on Windows, $rc_linux on Linux"
  expect_same_file "$name: standard output" "$name-l.out" "$name-w.out"
  # The cable message names the port each program tried: the same once
  # the names are set aside.
  sed -i "s|$windows_port|PORT|g" "$name-w.err"
  sed -i "s|$linux_port|PORT|g" "$name-l.err"
  expect_same_file "$name: standard error" "$name-l.err" "$name-w.err"
}

same_failure silent COM5 "$linux_link" --fault silence
grep -q "ДК не отвечает" silent-w.err || fail "silent: no 'ДК не отвечает' in: $(cat silent-w.err)"
same_failure hangup COM5 "$linux_link" --fault hangup:1:3
same_failure missing-port COM9 "$scratch/no-such-port"
grep -q "Конфигуратор не видит соединительного кабеля" missing-port-w.err ||
  fail "missing port: no cable message in: $(cat missing-port-w.err)"
grep -q "Порт PORT (задан параметром --port): не существует" missing-port-w.err ||
  fail "missing port: the port and the system's reason are not named in: $(cat missing-port-w.err)"
finish
