#!/usr/bin/env bash
# zenod-cli.exe report and diagram under wine (Qt's offscreen platform, a
# prefix without Windows fonts) draw their text as the Linux programs do:
# the report's PDF embeds the layout's font and carries the Cyrillic project
# name in its heading, footers and title; the diagram's PNG has text pixels
# where the Linux one has them (heading, step captions, direction numbers):
# diagram --help offers only the formats the Windows build writes.
#   cli_drawing.sh WINE WINDOWS_CLI LINUX_CLI EXAMPLE.ptm
WINE=$1 windows_cli=$2 linux_cli=$3 example=$4
source "$(dirname "$0")/wine_env.sh"
here=$(cd "$(dirname "$0")" && pwd)
for tool in pdffonts pdfinfo pdftotext; do
  command -v "$tool" >/dev/null || { echo "cli_drawing.sh: $tool is needed (poppler-utils)" >&2; exit 2; }
done

work="$scratch/work/Проекты"
mkdir -p "$work"
cd "$work"
name="Мой перекрёсток"
cp "$example" "$name.ptm"

rc=0
wine_run "$windows_cli" report "$name.ptm" "Отчёт $name.pdf" 2>report.err || rc=$?
if [ "$rc" != 0 ]; then
  fail "report ended with $rc: $(cat report.err)"
else
  pdffonts "Отчёт $name.pdf" >fonts.txt
  grep -Eq '^LiberationSans +.* yes +(yes|no) +yes' fonts.txt ||
    fail "the report embeds no Liberation Sans: $(cat fonts.txt)"
  pdfinfo "Отчёт $name.pdf" | grep -q "^Title: .*— $name\$" ||
    fail "the report's title: $(pdfinfo "Отчёт $name.pdf" | grep '^Title')"
  pdftotext "Отчёт $name.pdf" report.txt
  grep -q "^Проект: $name\$" report.txt || fail "no 'Проект: $name' in the report's heading"
  # Every page's foot names the project.
  pages=$(pdfinfo "Отчёт $name.pdf" | sed -n 's/^Pages: *//p')
  feet=$(grep -c "$name" report.txt || true)
  ((feet > pages)) || fail "the project's name $feet times in a report of $pages pages"
fi

rc=0
wine_run "$windows_cli" diagram "$name.ptm" --program 1 windows.png 2>diagram.err || rc=$?
[ "$rc" = 0 ] || fail "diagram ended with $rc: $(cat diagram.err)"
"$linux_cli" diagram "$name.ptm" --program 1 linux.png 2>/dev/null
# The heading's project and program, the step table's captions and values,
# the direction numbers.
[ "$rc" != 0 ] || python3 "$here/png_text.py" linux.png windows.png 0,0,330,28 0,28,62,100 62,28,60,100 0,128,20,290 ||
  fail "the diagram's text under wine differs from Linux's"
# The Windows build writes no SVG, and its help offers none.
wine_run "$windows_cli" diagram --help >diagram-help.txt 2>&1 || fail "diagram --help ended with $?"
grep -q "PNG or PDF" diagram-help.txt || fail "diagram --help does not name PNG and PDF: $(cat diagram-help.txt)"
! grep -qi "svg" diagram-help.txt || fail "diagram --help offers SVG: $(grep -i svg diagram-help.txt)"
wine_run "$windows_cli" --help >tool-help.txt 2>&1 || fail "--help ended with $?"
! grep -qi "svg" tool-help.txt || fail "zenod-cli --help offers SVG: $(grep -i svg tool-help.txt)"
finish
