#!/usr/bin/env bash
# The program folder holds every DLL its programs import (or Windows has
# them), and the check notices one that is missing:
#   bundle_test.sh BUNDLE.py BUNDLE_FOLDER
set -euo pipefail
bundle_py=$1 bundle=$2
[ -d "$bundle" ] || { echo "bundle_test.sh: no program folder $bundle (scripts/package-windows makes it)" >&2; exit 1; }
python3 "$bundle_py" check "$bundle"
for program in zenod-configurator.exe zenod-cli.exe zenod-portlist.exe platforms/qwindows.dll translations/qtbase_ru.qm; do
  [ -f "$bundle/$program" ] || { echo "FAIL: $program is not in the program folder" >&2; exit 1; }
done
copy=$(mktemp -d); trap 'rm -rf "$copy"' EXIT
cp -r "$bundle/." "$copy/"
rm "$copy/Qt6Gui.dll"
if python3 "$bundle_py" check "$copy" 2>"$copy.err"; then
  echo "FAIL: the check passed a folder without Qt6Gui.dll" >&2; exit 1
fi
grep -q "zenod-configurator.exe imports Qt6Gui.dll" "$copy.err" ||
  { echo "FAIL: the check did not name the missing DLL: $(cat "$copy.err")" >&2; rm -f "$copy.err"; exit 1; }
rm -f "$copy.err"
echo "bundle_test.sh: all passed"
