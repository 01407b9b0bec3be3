#!/usr/bin/env bash
# check_install.sh CMAKE BUILD_DIR SOURCE_DIR
# Installs BUILD_DIR into a temporary DESTDIR with prefix /usr and checks
# what a desktop needs of it: the programs, the desktop entry (validated
# with desktop-file-validate when present), the icon at every size, and
# the project file type that the entry's MimeType names, and the user
# manual's HTML where "Справка" looks for it.
set -euo pipefail
cmake=$1 build=$2 source=$3
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

DESTDIR=$stage "$cmake" --install "$build" --prefix /usr >/dev/null
usr=$stage/usr
share=$usr/share

for program in zenod-configurator zenod-cli zenod-portlist zenod-emulator; do
  [ -x "$usr/bin/$program" ] || fail "bin/$program is not installed"
done
# An installed program starts without the build tree.
"$usr/bin/zenod-cli" --help >/dev/null || fail "installed zenod-cli does not start"

desktop=$share/applications/zenod-configurator.desktop
[ -f "$desktop" ] || fail "no desktop entry"
if command -v desktop-file-validate >/dev/null; then
  report=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate: $report"
  [ -z "$report" ] || fail "desktop-file-validate: $report"
else
  echo "desktop-file-validate is missing (desktop-file-utils): the entry is not validated"
fi
key() { sed -n "s/^$1=//p" "$desktop"; }
exec_line=$(key Exec)
[ -x "$usr/bin/${exec_line%% *}" ] || fail "Exec=$exec_line names no installed program"
[[ $exec_line == *" %f" || $exec_line == *" %F" ]] || fail "Exec=$exec_line takes no file"
icon=$(key Icon)

# Every size, named as the entry's Icon, at the size its folder says.
png_size() { od -An -j16 -N8 -tx1 "$1" | tr -d ' \n'; }
for size in 16 32 48 64 128 256; do
  file=$share/icons/hicolor/${size}x${size}/apps/$icon.png
  [ -f "$file" ] || fail "no icon $file"
  expected=$(printf '%08x%08x' "$size" "$size")
  [ "$(png_size "$file")" = "$expected" ] || fail "$file is not ${size}x${size}"
done

mime=$share/mime/packages/zenod-configurator.xml
[ -f "$mime" ] || fail "no MIME package"
if command -v xmllint >/dev/null; then
  xmllint --noout "$mime" || fail "$mime is not well-formed"
else
  python3 -c 'import sys, xml.etree.ElementTree as t; t.parse(sys.argv[1])' "$mime" || fail "$mime is not well-formed"
fi
type=$(sed -n 's/.*<mime-type type="\([^"]*\)".*/\1/p' "$mime")
[ "$(key MimeType)" = "$type;" ] || fail "MimeType=$(key MimeType) is not the type $type of $mime"
# The magic is the project file's header line.
header=$(sed -n 's/.*ProjectHeader = "\(.*\)";/\1/p' "$source/src/project/project_format.h")
[ -n "$header" ] || fail "no ProjectHeader in project_format.h"
grep -qF "value=\"$header\"" "$mime" || fail "the magic of $mime is not the header \"$header\""

# shared-mime-info reads the package as the system would after installing it.
if command -v update-mime-database >/dev/null; then
  out=$(update-mime-database "$share/mime" 2>&1) || fail "update-mime-database refused $mime: $out"
  grep -qxF "50:$type:*.ptm" "$share/mime/globs2" || fail "*.ptm is not $type in globs2"
  grep -qaF "$header" "$share/mime/magic" || fail "no magic for $type"
else
  echo "update-mime-database is missing (shared-mime-info): the MIME package is not compiled"
fi
# The user manual: the whole HTML of the build, where the configurator looks
# for it beside its bin (share/doc/zenod/manual/index.html).
manual=$usr/bin/../share/doc/zenod/manual
html=$build/docs/manual/html
[ -f "$manual/index.html" ] || fail "no user manual at share/doc/zenod/manual/index.html"
[ -d "$html" ] || fail "no manual in the build at $html"
built_pages=$(cd "$html" && find . -type f ! -name '.*' | sort)
installed_pages=$(cd "$manual" && find . -type f | sort)
[ "$built_pages" = "$installed_pages" ] ||
  fail "the installed manual is not the built one: $(diff <(echo "$built_pages") <(echo "$installed_pages") | head -5)"
echo "installed tree is complete"
