#!/usr/bin/env bash
# zenod-cli.exe sumo on Windows without SUMO (a wine prefix has none): the
# export writes the plain node, edge and connection files, the programs with
# the WAUT, the flows and the CSV byte for byte as the Linux zenod-cli does
# without SUMO, and says that the network is built once SUMO is found;
# evaluate says where SUMO was looked for (exit 2); the CSV import gives the
# same project back.
#   sumo_without_sumo.sh WINE WINDOWS_CLI LINUX_CLI EXAMPLE.ptm
WINE=$1 windows_cli=$2 linux_cli=$3 example=$4
source "$(dirname "$0")/wine_env.sh"

work="$scratch/work"
mkdir -p "$work/project"
cd "$work"
cp "$example" "${example%.ptm}.traffic.json" project/
# The Linux program without SUMO either: no PATH to it, no SUMO_HOME, no settings.
linux_without_sumo() { env -u SUMO_HOME PATH=/nonexistent HOME="$work/home" "$linux_cli" "$@"; }

rc=0
linux_without_sumo sumo export project/crossroads.ptm linux >linux.out 2>linux.err || rc=$?
[ "$rc" = 0 ] || fail "Linux export without SUMO: exit code $rc"
rc=0
wine_run "$windows_cli" sumo export project/crossroads.ptm windows >windows.out 2>windows.err || rc=$?
[ "$rc" = 0 ] || fail "export: exit code $rc"
for file in crossroads.nod.xml crossroads.edg.xml crossroads.con.xml crossroads.tll.xml crossroads.netccfg \
            crossroads.programs.add.xml crossroads.rou.xml crossroads.sumocfg crossroads.program4.csv; do
  [ -f "windows/$file" ] || fail "export: no $file"
done
[ ! -e windows/crossroads.net.xml ] || fail "export: a network without netconvert"
diff -r linux windows >/dev/null || fail "export: the files differ ($(diff -rq linux windows | head -3))"
grep -q "WAUT id=\"calendar\"" windows/crossroads.programs.add.xml || fail "export: no WAUT"
grep -q "Сеть не построена" windows.err || fail "export: no note that the network is not built"
grep -q "netconvert -c crossroads.netccfg" windows.err || fail "export: the note does not say how to build it"

rc=0
wine_run "$windows_cli" sumo evaluate project/crossroads.ptm --program 4 >evaluate.out 2>evaluate.err || rc=$?
[ "$rc" = 2 ] || fail "evaluate without SUMO: exit code $rc, not 2"
grep -q "Искали: в PATH" evaluate.err || fail "evaluate: the message does not say where SUMO was looked for"
[ ! -s evaluate.out ] || fail "evaluate: printed results without SUMO"

rc=0
wine_run "$windows_cli" sumo import-csv project/crossroads.ptm windows/crossroads.program5.csv --program 5 \
  --out copy.ptm >/dev/null 2>import.err || rc=$?
[ "$rc" = 0 ] || fail "import-csv: exit code $rc ($(head -3 import.err))"
expect_same_file "import-csv: the program read back" project/crossroads.ptm copy.ptm
finish
