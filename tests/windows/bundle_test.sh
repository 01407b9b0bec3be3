#!/usr/bin/env bash
# The program folder holds every DLL its programs import (or Windows has
# them) and the Linux build's user manual, and the check notices a DLL or
# the manual missing:
#   bundle_test.sh BUNDLE.py BUNDLE_FOLDER LINUX_MANUAL_HTML
set -euo pipefail
bundle_py=$1 bundle=$2 linux_manual=$3
[ -d "$bundle" ] || { echo "bundle_test.sh: no program folder $bundle (scripts/package-windows makes it)" >&2; exit 1; }
python3 "$bundle_py" check "$bundle"
for program in zenod-configurator.exe zenod-cli.exe zenod-portlist.exe platforms/qwindows.dll translations/qtbase_ru.qm \
               manual/index.html; do
  [ -f "$bundle/$program" ] || { echo "FAIL: $program is not in the program folder" >&2; exit 1; }
done
# The whole manual, as the Linux build made it.
diff <(cd "$linux_manual" && find . -type f ! -name '.*' | sort) <(cd "$bundle/manual" && find . -type f | sort) ||
  { echo "FAIL: the program folder's manual/ is not the Linux build's $linux_manual" >&2; exit 1; }
copy=$(mktemp -d); trap 'rm -rf "$copy"' EXIT
cp -r "$bundle/." "$copy/"
rm "$copy/Qt6Gui.dll"
if python3 "$bundle_py" check "$copy" 2>"$copy.err"; then
  echo "FAIL: the check passed a folder without Qt6Gui.dll" >&2; exit 1
fi
grep -q "zenod-configurator.exe imports Qt6Gui.dll" "$copy.err" ||
  { echo "FAIL: the check did not name the missing DLL: $(cat "$copy.err")" >&2; rm -f "$copy.err"; exit 1; }
rm -f "$copy.err"
cp "$bundle/Qt6Gui.dll" "$copy/"
rm -r "$copy/manual"
if python3 "$bundle_py" check "$copy" 2>"$copy.err"; then
  echo "FAIL: the check passed a folder without the manual" >&2; exit 1
fi
grep -q "manual/index.html" "$copy.err" ||
  { echo "FAIL: the check did not name the missing manual: $(cat "$copy.err")" >&2; rm -f "$copy.err"; exit 1; }
rm -f "$copy.err"
echo "bundle_test.sh: all passed"
