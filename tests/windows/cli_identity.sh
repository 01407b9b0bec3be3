#!/usr/bin/env bash
# zenod-cli.exe under wine gives the same output, exit codes and files as the
# Linux zenod-cli for check, compile, decode, diff, info and simulate:
#   cli_identity.sh WINE WINDOWS_CLI LINUX_CLI EXAMPLE.ptm
WINE=$1 windows_cli=$2 linux_cli=$3 example=$4
source "$(dirname "$0")/wine_env.sh"

work="$scratch/work"
mkdir -p "$work/fixtures"
cd "$work"
# The fixtures: the example; a project the checker refuses (made by decoding
# images of no configuration); one with Cyrillic in its name; a cut one; a
# file that is no project; and a name that does not exist.
cp "$example" fixtures/crossroads.ptm
cp "$example" "fixtures/перекрёсток.ptm"
head -c 5000 "$example" > fixtures/cut.ptm
printf 'wersia 1.00 DX\r\n' > fixtures/notes.ptm
"$linux_cli" compile fixtures/crossroads.ptm images-example >/dev/null
"$linux_cli" decode images-example fixtures/decoded.ptm
mkdir -p empty-images

# Runs one command line with both programs, each in a folder of its own, and
# compares exit code, standard output, standard error and the files made.
compare() {
  local name=$1; shift
  rm -rf "out-linux" "out-windows"; mkdir out-linux out-windows
  cp -r fixtures images-example empty-images out-linux/; cp -r fixtures images-example empty-images out-windows/
  local linux_rc=0 windows_rc=0
  (cd out-linux && "$linux_cli" "$@" >../linux.out 2>../linux.err) || linux_rc=$?
  (cd out-windows && wine_run "$windows_cli" "$@" >../windows.out 2>../windows.err) || windows_rc=$?
  [ "$linux_rc" = "$windows_rc" ] || fail "$name: exit code $windows_rc on Windows, $linux_rc on Linux"
  expect_same_file "$name: standard output" linux.out windows.out
  expect_same_file "$name: standard error" linux.err windows.err
  diff -r out-linux out-windows >/dev/null || fail "$name: the files made differ ($(diff -rq out-linux out-windows | head -3))"
}

compare "check example" check fixtures/crossroads.ptm
compare "check Cyrillic name" check "fixtures/перекрёсток.ptm"
compare "check decoded" check fixtures/decoded.ptm
compare "check cut" check fixtures/cut.ptm
compare "check not a project" check fixtures/notes.ptm
compare "check missing" check fixtures/missing.ptm
compare "compile example" compile fixtures/crossroads.ptm images
compare "compile Cyrillic folder" compile "fixtures/перекрёсток.ptm" "образы"
compare "compile without check" compile --no-check fixtures/cut.ptm images
compare "decode" decode images-example decoded.ptm
compare "decode empty folder" decode empty-images decoded.ptm
compare "diff" diff fixtures/crossroads.ptm fixtures/decoded.ptm
compare "simulate" simulate fixtures/crossroads.ptm --seconds 300 --start "2026-12-15 07:59:00" --call 1@30
compare "wrong command" frobnicate
compare "version" --version
finish
