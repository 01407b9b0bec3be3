#!/usr/bin/env bash
# The configurator under wine shows its main window on an X server as the
# Linux build does: the same width, the same height but for the menu bar
# (the style's), the same colours at points of the direction table and the
# error area, and text where the Linux window has it (a caption, two fields'
# digits, a button's caption). Opening the project given on the
# command line works (its name is in the window title).
#   gui.sh WINE WINDOWS_CONFIGURATOR LINUX_CONFIGURATOR EXAMPLE.ptm
WINE=$1 windows_exe=$2 linux_exe=$3 example=$4
source "$(dirname "$0")/wine_env.sh"
here=$(cd "$(dirname "$0")" && pwd)
command -v Xvfb >/dev/null && command -v xdotool >/dev/null ||
  { echo "gui.sh: Xvfb and xdotool are needed (scripts/bootstrap.sh)" >&2; exit 2; }

# The prefix has no Windows fonts, as a fresh wine's: the configurator draws
# with the font it carries (Liberation Sans), whatever the system offers.

mkdir -p "$scratch/fb" "$scratch/work"
cp "$example" "$scratch/work/crossroads.ptm"
display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1280x1024x24 -fbdir "$scratch/fb" -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
on_exit "kill $xvfb_pid"
export DISPLAY=$display
for _ in $(seq 1 100); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done
screen="$scratch/fb/Xvfb_screen0"
out=${ZENOD_GUI_PICTURES:-$scratch}

# show NAME COMMAND...: starts the program, waits for its main window and
# saves its picture as $out/NAME.{png,ppm}; prints "W H" of the window.
show() {
  local name=$1; shift
  "$@" >"$scratch/$name.log" 2>&1 &
  local pid=$! window=
  for _ in $(seq 1 300); do
    window=$(xdotool search --onlyvisible --name 'crossroads' 2>/dev/null | head -1 || true)
    [ -n "$window" ] && break
    sleep 0.1
  done
  if [ -z "$window" ]; then
    fail "$name: no main window with the project's name in its title: $(tail -3 "$scratch/$name.log")"
    kill "$pid" 2>/dev/null || true
    return 1
  fi
  # Two redraw periods and the first paint, then until the window has kept
  # its place and size for a second (a loaded machine lays it out late).
  sleep 2
  local last= now= steady=0
  for _ in $(seq 1 40); do
    now=$(xdotool getwindowgeometry --shell "$window" 2>/dev/null || true)
    if [ -n "$now" ] && [ "$now" = "$last" ]; then
      steady=$((steady + 1))
      ((steady >= 4)) && break
    else
      steady=0
    fi
    last=$now
    sleep 0.25
  done
  eval "$(xdotool getwindowgeometry --shell "$window")"
  python3 "$here/window_picture.py" save "$screen" "$X" "$Y" "$WIDTH" "$HEIGHT" "$out/$name"
  echo "$WIDTH $HEIGHT" >"$scratch/$name.size"
  echo "$X $Y $WIDTH $HEIGHT" >"$scratch/$name.place"
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}

cd "$scratch/work"
ZENOD_PROGRAM_DIR="$scratch/pd-linux" XDG_CONFIG_HOME="$scratch/config" QT_QPA_PLATFORM=xcb \
  show linux "$linux_exe" crossroads.ptm || true
ZENOD_PROGRAM_DIR="$scratch/pd-windows" show windows "$WINE" "$windows_exe" crossroads.ptm || true
"$wineserver" -k >/dev/null 2>&1 || true

# At 150 % (144 dots per inch) the window, 1470 pixels wide at its full
# size, fits the 1280 x 1024 screen, its title bar on it; the layout scrolls.
wine_run reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 144 /f >/dev/null 2>&1
"$wineserver" -k >/dev/null 2>&1 || true
ZENOD_PROGRAM_DIR="$scratch/pd-windows" show scaled "$WINE" "$windows_exe" crossroads.ptm || true
"$wineserver" -k >/dev/null 2>&1 || true
if [ -f "$scratch/scaled.place" ]; then
  read -r x y w h <"$scratch/scaled.place"
  ((x >= 0 && y >= 0 && x + w <= 1280 && y + h <= 1024)) ||
    fail "at 150 % the window is ${w}x$h at $x,$y, off the 1280x1024 screen (picture: $out/scaled.png)"
  ((w > 980)) || fail "at 150 % the window is ${w}x$h: not scaled (picture: $out/scaled.png)"
fi

# The probes: the direction table's header, its lamp pictures, cells of each
# colour, and the error area, from the table's top left corner (the first
# row of its header's colour in column 20).
probes=(20,10 91,15 124,15 157,15 190,200 160,235 90,335 200,345 30,300 400,480 600,200)
if [ -f "$scratch/linux.size" ] && [ -f "$scratch/windows.size" ]; then
  read -r linux_w linux_h <"$scratch/linux.size"
  read -r windows_w windows_h <"$scratch/windows.size"
  # The client area is fixed; only the menu bar's height is the style's.
  [ "$linux_w" = "$windows_w" ] && (( windows_h - linux_h <= 3 && linux_h - windows_h <= 3 )) ||
    fail "window size: ${windows_w}x$windows_h under wine, ${linux_w}x$linux_h on Linux"
  python3 "$here/window_picture.py" probe "$out/linux.ppm" "$out/windows.ppm" 20 63,236,205 "${probes[@]}" ||
    fail "colours differ (pictures: $out/linux.png, $out/windows.png)"
  # Text, from the same corner: the caption "Кол.каналов в ДК", the digits of
  # the fields ТВП1 (20) and ТВП2 (0), the button "Тест"; and no scroll bar
  # at the window's size (the arrows of a vertical one top right, of a
  # horizontal one bottom left).
  texts=(347,0,100,14 348,82,30,14 348,125,25,14 930,456,30,18 -964,-56,14,14 -2,562,14,14)
  python3 "$here/window_picture.py" text "$out/linux.ppm" "$out/windows.ppm" 20 63,236,205 "${texts[@]}" ||
    fail "text missing under wine (pictures: $out/linux.png, $out/windows.png)"
fi
finish
