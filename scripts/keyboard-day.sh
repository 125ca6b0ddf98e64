#!/bin/sh
# A clerk's day typed into the real program under Xvfb with the openbox window
# manager, keys sent with xdotool, screenshots taken after each stage:
#   receipt (F3), wholesale sale (Shift+F11), retail sale (Shift+F12),
#   loss (F5), stock-take (F8).
# Needs Xvfb, openbox, xdotool and imagemagick (import). Not part of the tests.
#
#   scripts/keyboard-day.sh [output folder]     (default /tmp/jxc-day)
#
# The program runs from a copy in the output folder, on a data file made by
# mkdatafile and seeded by scripts/seed-day.py; the settings live there too.
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
OUT=${1:-/tmp/jxc-day}
N=${JXC_DAY_DISPLAY:-57}
rm -rf "$OUT"
mkdir -p "$OUT/settings" "$OUT/shots"
cp "$ROOT/build/app/jxc" "$OUT/jxc"
"$ROOT/build/tools/mkdatafile" "$OUT/clQtx.dat"
python3 "$ROOT/scripts/seed-day.py" "$OUT/clQtx.dat"

Xvfb ":$N" -screen 0 1280x800x24 >"$OUT/xvfb.log" 2>&1 &
XVFB=$!
export DISPLAY=":$N"
sleep 1
openbox >"$OUT/openbox.log" 2>&1 &
WM=$!
trap 'kill $APP $WM $XVFB 2>/dev/null || true' EXIT
sleep 1
JXC_SETTINGS_DIR="$OUT/settings" "$OUT/jxc" >"$OUT/jxc.log" 2>&1 &
APP=$!

step=0
shot() {
    step=$((step + 1))
    sleep "${2:-0.6}"
    import -window root "$OUT/shots/$(printf %02d $step)-$1.png"
    echo "$(printf %02d $step) $1: active=$(xdotool getactivewindow getwindowname 2>/dev/null || echo none)" >>"$OUT/steps.txt"
}
k() { for key in "$@"; do xdotool key --clearmodifiers "$key"; sleep 0.35; done; }
t() { xdotool type --delay 120 "$1"; sleep 0.4; }

sleep 6
shot login
k Return            # the login: admin with the initial password shown
t admin
k Return
sleep 3
shot options
k Escape            # the options dialog of a first start
shot main

# ---- Receipt: 新增, header by Enter, the pick dialog, three lines, 确定 by Enter
k F3
shot receipt-open
k Return Return      # 新增, then 确定: warehouse missing
t 01; k Return       # supplier missing
t 1; k Return        # no line: the pick dialog
shot receipt-pick
t 1101; k Return     # unit
k Return Return Return Return Return   # 进价 售价 售价2 零售价 数量
t 10; k Return; t B1; k Return; k Return   # quantity, batch, expiry: the line
shot receipt-line1
k space; t 1101; k Return Down Return Return Return Return Return
t 48; k Return; t B1; k Return; k Return
shot receipt-line2
k Escape
shot receipt-esc
k Return Return Return Return Return  # editor, 确定 ×3 signatures, save
shot receipt-saved 1

# ---- Wholesale sale
k shift+F11
shot sale-open 1.5
k Return
shot sale-new
k Escape
shot sale-esc

# ---- Loss: 新增, warehouse, the pick dialog, the batch chooser
k F5
shot loss-open
k Return Return
t 01; k Return
shot loss-pick
t 1101; k Return Down Return
shot loss-chooser
k Return; t 10; k Return
shot loss-back
k Return Return
shot loss-line
k Escape Return Return Return Return Return
shot loss-saved 1

# ---- Stock-take
k F8
shot take-open
k Return Return
t 01; k Return
t 1101; k Return Return
shot take-chooser
k Return; t 250; k Return
shot take-back
k Return Return Return
shot take-line
k Escape Return Return Return Return Return
shot take-saved 1
echo "screenshots in $OUT/shots, steps in $OUT/steps.txt"
