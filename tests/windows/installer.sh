#!/usr/bin/env bash
# The setup program installs silently into a wine prefix, the installed
# programs start (the configurator opens the example project), and the
# uninstaller removes what was installed and nothing the user made:
#   installer.sh WINE SETUP.exe BUNDLE_FOLDER
WINE=$1 setup=$2 bundle=$3
source "$(dirname "$0")/wine_env.sh"

install_dir="$WINEPREFIX/drive_c/Program Files/Zenod Configurator"
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\ZenodConfigurator'
shortcut="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Конфигуратор ДК Зенод.lnk"

wine_run "$setup" /S || fail "the setup program ended with $?"

# Every file of the program folder, and the uninstaller.
(cd "$bundle" && find . -type f | sed 's|^\./||' | sort) >"$scratch/expected-files"
while read -r file; do
  [ -f "$install_dir/$file" ] || fail "not installed: $file"
done <"$scratch/expected-files"
[ -f "$install_dir/uninstall.exe" ] || fail "no uninstaller"
[ -f "$shortcut" ] || fail "no Start-menu entry"
wine_run reg query 'HKCR\.ptm' /ve 2>/dev/null | grep -q Zenod.Project || fail ".ptm is not the configurator's file type"
wine_run reg query 'HKCR\Zenod.Project\shell\open\command' /ve 2>/dev/null | grep -q 'zenod-configurator.exe' ||
  fail "the file type does not open in the configurator"

# "Установка и удаление программ" shows the publisher, the size and the help.
arp=$(wine_run reg query "$uninstall_key" 2>/dev/null | tr -d '\r')
for value in DisplayName Publisher EstimatedSize HelpLink DisplayVersion; do
  grep -q "^ *$value " <<<"$arp" || fail "no $value in the uninstall entry: $arp"
done
size_kb=$(sed -n 's/^ *EstimatedSize *REG_DWORD *//p' <<<"$arp")
((size_kb > 10000)) || fail "EstimatedSize $size_kb KB is not the installed size"

# Every executable and the setup program carry their properties in Russian
# and the icon; the programs their manifest.
for program in "$setup" "$install_dir/zenod-configurator.exe" "$install_dir/zenod-cli.exe" \
               "$install_dir/zenod-portlist.exe" "$install_dir/uninstall.exe"; do
  props=$(python3 "$(dirname "$0")/pe_resources.py" "$program" 2>/dev/null) || { fail "${program##*/}: unreadable"; continue; }
  [ "${program##*/}" = uninstall.exe ] && continue
  for key in "ProductName: Конфигуратор ДК «Зенод»" "CompanyName: " "LegalCopyright: ©" "FileDescription: " \
             "manifest: yes" "icon: yes"; do
    grep -qF "$key" <<<"$props" || fail "${program##*/}: no '$key' in its resources: $props"
  done
done

# The installed command-line tool works.
# The verdict on standard output; the line about the safety tables on
# standard error says the example's companion file was installed with it.
notes=$(mktemp)
out=$(cd "$install_dir/examples" && wine_run "$install_dir/zenod-cli.exe" check crossroads.ptm 2>"$notes") ||
  fail "installed zenod-cli check ended with $?: $out $(cat "$notes")"
[ "$out" = "Ошибок не обнаружено" ] || fail "installed zenod-cli check said: $out"
grep -q "Таблицы безопасности: проверены, нарушений нет" "$notes" ||
  fail "installed zenod-cli check did not check the example's safety tables: $(cat "$notes")"
rm -f "$notes"

# The installed configurator starts and opens the project it is given: it
# fills the plan file imit.snt in its program folder from the project.
QT_QPA_PLATFORM=offscreen wine_run "$install_dir/zenod-configurator.exe" 'C:\Program Files\Zenod Configurator\examples\crossroads.ptm' \
  >/dev/null 2>&1 &
gui_pid=$!
for _ in $(seq 1 200); do
  [ -s "$install_dir/imit.snt" ] && break
  sleep 0.1
done
[ -s "$install_dir/imit.snt" ] || fail "the installed configurator did not open the example"
kill -0 "$gui_pid" 2>/dev/null || fail "the installed configurator ended by itself"

# While it runs, neither the setup program nor the uninstaller touches its
# files: both end with exit code 2 and leave everything as it was.
find "$install_dir" -type f -printf '%P %T@ %s\n' | sort >"$scratch/before-running"
rc=0; wine_run "$setup" /S || rc=$?
[ "$rc" = 2 ] || fail "the setup program over a running configurator ended with $rc, not 2"
# In place (_?=, unquoted, hence the batch file), so that its exit code is its own.
printf '@"C:\\Program Files\\Zenod Configurator\\uninstall.exe" /S _?=C:\\Program Files\\Zenod Configurator\r\n@exit /b %%ERRORLEVEL%%\r\n' \
  >"$WINEPREFIX/drive_c/uninstall-in-place.bat"
rc=0; wine_run cmd /c 'C:\uninstall-in-place.bat' || rc=$?
[ "$rc" = 2 ] || fail "the uninstaller of a running configurator ended with $rc, not 2"
find "$install_dir" -type f -printf '%P %T@ %s\n' | sort >"$scratch/after-running"
cmp -s "$scratch/before-running" "$scratch/after-running" ||
  fail "files changed while the configurator ran: $(diff "$scratch/before-running" "$scratch/after-running" | head -5)"
[ -f "$shortcut" ] || fail "the Start-menu entry went while the configurator ran"
wine_run reg query "$uninstall_key" >/dev/null 2>&1 || fail "the uninstall entry went while the configurator ran"
"$wineserver" -k >/dev/null 2>&1 || true
wait "$gui_pid" 2>/dev/null || true

# A user who may not write into Program Files: the configurator works in
# its per-user folder (%LOCALAPPDATA%\Zenod\zenod-configurator) instead.
# The folder is made read-only for this user: without write permission, and
# immutable when the tests run as root, whom permissions do not stop.
read_only() {  # read_only on|off
  if [ "$(id -u)" = 0 ]; then
    chattr "$([ "$1" = on ] && echo +i || echo -i)" "$install_dir" 2>/dev/null
  else
    chmod "$([ "$1" = on ] && echo a-w || echo u+w)" "$install_dir"
  fi
}
mv "$install_dir/imit.snt" "$scratch/imit.snt"
if read_only on && ! touch "$install_dir/.probe" 2>/dev/null; then
  on_exit "read_only off"
  wine_run "$install_dir/zenod-configurator.exe" 'C:\Program Files\Zenod Configurator\examples\crossroads.ptm' \
    >/dev/null 2>&1 &
  gui_pid=$!
  user_plan=
  for _ in $(seq 1 200); do
    user_plan=$(find "$WINEPREFIX/drive_c/users" -path '*/AppData/Local/Zenod/zenod-configurator/imit.snt' -size +0 2>/dev/null | head -1)
    [ -n "$user_plan" ] && break
    sleep 0.1
  done
  [ -n "$user_plan" ] || fail "with Program Files read-only the configurator made no imit.snt in its per-user folder"
  [ ! -e "$install_dir/imit.snt" ] || fail "with Program Files read-only imit.snt is in the program folder"
  "$wineserver" -k >/dev/null 2>&1 || true
  wait "$gui_pid" 2>/dev/null || true
  read_only off
else
  rm -f "$install_dir/.probe"
  read_only off || true
  fail "the program folder could not be made read-only (chattr or chmod): the per-user folder is not tested"
fi
mv "$scratch/imit.snt" "$install_dir/imit.snt"

# Something of the user's in the program folder.
echo "мой файл" >"$install_dir/мой проект.ptm"

wine_run "$install_dir/uninstall.exe" /S || fail "the uninstaller ended with $?"
# The uninstaller goes on from a copy of itself; it is done when its last
# step, the removal of its entry in "Programs and Features", is.
for _ in $(seq 1 60); do
  wine_run reg query "$uninstall_key" >/dev/null 2>&1 || break
  sleep 0.5
done
while read -r file; do
  [ ! -e "$install_dir/$file" ] || fail "left after uninstalling: $file"
done <"$scratch/expected-files"
[ ! -e "$install_dir/uninstall.exe" ] || fail "the uninstaller is still there"
[ -f "$install_dir/мой проект.ptm" ] || fail "the uninstaller removed the user's file"
[ -f "$install_dir/imit.snt" ] || fail "the uninstaller removed the plan file the configurator made"
[ ! -e "$shortcut" ] || fail "the Start-menu entry is still there"
! wine_run reg query 'HKCR\Zenod.Project' >/dev/null 2>&1 || fail "the file type is still registered"
finish
