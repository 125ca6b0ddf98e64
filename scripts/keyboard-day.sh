#!/bin/sh
# A clerk's day typed into the real program under Xvfb with the openbox window
# manager, keys sent with xdotool, screenshots taken after each stage:
#   receipt (F3) with a goods whose category is missing (no message), the access keys,
#   loss (F5), stock-take (F8), a wholesale (Shift+F11) and a retail sale
#   (Shift+F12) with the change and the drawer key (F4).
# Needs Xvfb, openbox, xdotool and imagemagick (import). Not part of the tests.
#
#   scripts/keyboard-day.sh [output folder]     (default /tmp/jxc-day)
#
# The program runs from a copy in the output folder, on a data file made by
# mkdatafile and seeded by scripts/seed-day.py in the user data folder
# $OUT/data/jxc (XDG_DATA_HOME=$OUT/data); the settings live there too.
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
OUT=${1:-/tmp/jxc-day}
N=${JXC_DAY_DISPLAY:-57}
rm -rf "$OUT"
mkdir -p "$OUT/settings" "$OUT/shots" "$OUT/data/jxc"
cp "$ROOT/build/app/jxc" "$OUT/jxc"
"$ROOT/build/tools/mkdatafile" "$OUT/data/jxc/clQtx.dat"
python3 "$ROOT/scripts/seed-day.py" "$OUT/data/jxc/clQtx.dat"

. "$ROOT/scripts/x-keys.sh"
XDG_DATA_HOME="$OUT/data" JXC_SETTINGS_DIR="$OUT/settings" "$OUT/jxc" >"$OUT/jxc.log" 2>&1 &
APP=$!

sleep 6
shot login
k Down              # the login: the operator admin, then its password
k Tab
t admin
k Return
sleep 3
k Return            # "not set up yet" notice
sleep 2
k Escape            # the options dialog of a first start
shot main

# ---- Receipt: 新增, the header by Enter, the pick dialog, a line, 确定 by Enter
k F3
shot receipt-open 1.5
k Return Return      # 新增, then 确定: the warehouse is missing
t 01; k Return       # the supplier is missing
t 1; k Return        # no line: the pick dialog
shot receipt-pick 1
t 1101; k Return     # the unit step and the search: the list
k Return Return Return Return Return   # 进价 售价 售价2 零售价 数量
t 10; k Return; t B1; k Return; k Return   # quantity, batch, expiry: the line
shot receipt-line
k Escape             # back to the grid's code cell
k Down; t 1201       # a goods without category: its line filled, no message
shot receipt-no-category 1
k Return             # leaving the cell looks the code up once more: still none
shot receipt-no-category-leave 1
k alt+c              # 取消
shot receipt-cancelled
k Return Return; t 01; k Return; t 1; k Return; sleep 1
t 1101; k Return Return Return Return Return Return; t 10; k Return; t B1; k Return Return
k Escape Return Return Return Return Return   # editor, three signatures, the save
shot receipt-saved 1
k alt+s; shot locate 1; k Escape   # 定位's number box, not the 系统 menu
k alt+v alt+v; shot list-preview   # the focus on 列表, then 预览

# ---- Loss: 新增, warehouse, the pick dialog, the batch chooser
k F5
shot loss-open 1.5
k Return Return; t 01; k Return; sleep 1
t 1101; k Return Return
shot loss-chooser 1
k Return; t 1; k Return
shot loss-back 1     # the pick dialog active again, 实际进价 selected
k Return Return
k Escape Return Return Return Return Return
shot loss-saved 1

# ---- Stock-take
k F8
sleep 1.5
k Return Return; t 01; k Return; sleep 1
t 1101; k Return Return
shot take-chooser 1
k Return; t 214; k Return
shot take-back 1     # 盘点前 selected
k Return Return
k Escape Return Return Return Return Return
shot take-saved 1

# ---- Wholesale sale: 2 盒 to 甲商店
k shift+F11
sleep 2
k Return Return; t 01; k Return; t 1; k Return; sleep 1   # 新增, 确定: warehouse, customer, the pick dialog
t 1101; k Return Return; sleep 1                          # the search, then the batch chooser
k Return; t 2; k Return; sleep 1                          # batch, quantity: back at 实际售价
k Return Escape Return Return Return Return Return        # the line, the grid, the signatures, the save
shot sale-saved 1
k n alt+F4                                                # no print; close

# ---- Retail sale: 30 粒 by pinyin, 交来 50, the drawer key
k shift+F12
sleep 2
k Return Return; t 01; k Return; t 2; k Return; sleep 1
t amxljn; k Return Return; sleep 1
k Return; t 30; k Return; sleep 1
k Return Escape Return Return Return Return Return
t 50
shot retail-change
k Return
shot retail-saved 1
k n F4
shot drawer 1
k Return alt+F4
echo "screenshots in $OUT/shots, steps in $OUT/steps.txt"
