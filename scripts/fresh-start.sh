#!/bin/sh
# The shop's data across a rebuild, as a new user meets it: a fresh clone of
# this repository's committed HEAD and a fresh home. run.sh builds and starts
# the program under Xvfb with openbox; keys sent with xdotool log in, confirm
# the first start's options and leave with the exit backup. The master data
# of scripts/seed-day.py goes into the data file, a receipt is saved by keys,
# build/ is removed and run.sh run again: the receipt is still there, and the
# data file and the backups are in ~/.local/share/jxc/, nothing in build/.
# Needs Xvfb, openbox, xdotool and imagemagick (import). Not part of the tests.
#
#   scripts/fresh-start.sh [work folder]     (default /tmp/jxc-fresh)
#
# The compiler cache of the calling user is used for the builds.
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
W=${1:-/tmp/jxc-fresh}
N=${JXC_FRESH_DISPLAY:-71}
CACHE=$(ccache -k cache_dir 2>/dev/null || true)
CONF=${CCACHE_CONFIGPATH:-$HOME/.config/ccache/ccache.conf}
rm -rf "$W"
mkdir -p "$W/home" "$W/shots"
git clone -q "$ROOT" "$W/clone"
export HOME="$W/home"
unset XDG_DATA_HOME XDG_CONFIG_HOME JXC_SETTINGS_DIR QT_QPA_PLATFORM WAYLAND_DISPLAY
[ -n "$CACHE" ] && export CCACHE_DIR="$CACHE"
[ -f "$CONF" ] && export CCACHE_CONFIGPATH="$CONF"
export CCACHE_BASEDIR="$W"
DATA="$HOME/.local/share/jxc"

OUT="$W"
. "$ROOT/scripts/x-keys.sh"
say() { echo "== $*"; }
# The first value of a query on the data file (the build's default password).
q() {
    python3 - "$1" "$2" <<'EOF'
import ctypes, sys
lib = ctypes.CDLL("libsqlcipher.so.0")
db = ctypes.c_void_p()
lib.sqlite3_open(sys.argv[1].encode(), ctypes.byref(db))
key = b"cLqTx-2006@Key"
lib.sqlite3_key(db, key, len(key))
st = ctypes.c_void_p()
if lib.sqlite3_prepare_v2(db, sys.argv[2].encode(), -1, ctypes.byref(st), None) != 0:
    sys.exit("query failed")
lib.sqlite3_column_text.restype = ctypes.c_char_p
print((lib.sqlite3_column_text(st, 0) or b"").decode() if lib.sqlite3_step(st) == 100 else "<no row>")
lib.sqlite3_finalize(st)
lib.sqlite3_close(db)
EOF
}
# run.sh in the background; waits (up to an hour, for the build) for the login.
start() {
    sh "$W/clone/run.sh" >"$W/$1.log" 2>&1 &
    APP=$!
    i=0
    until xdotool search --name "系统登陆" >/dev/null 2>&1; do
        i=$((i + 1))
        if [ $i -gt 3600 ] || ! kill -0 $APP 2>/dev/null; then
            echo "no login window; see $W/$1.log" >&2
            exit 1
        fi
        sleep 1
    done
    sleep 2
}
login() {
    k Down Tab; t admin; k Return   # the operator admin, its password
    sleep 3
}
# The main window to the front: after a dialog the activation may be nowhere.
front() {
    xdotool search --onlyvisible --name '^澄岭通用进销存系统$' windowactivate --sync >/dev/null 2>&1 || true
    sleep 0.5
}
# 退出系统 (Ctrl+E), 是, then the backup question (是, the default) and its
# message; the program has to end within half a minute.
leave() {
    front
    k ctrl+e; sleep 1
    shot "$1-exit-question"
    k y; sleep 2
    shot "$1-backup-question"
    k Return; sleep 3
    shot "$1-backup-done"
    k Return
    i=0
    while kill -0 $APP 2>/dev/null; do
        i=$((i + 1))
        if [ $i -gt 30 ]; then
            shot "$1-still-running"
            echo "the program did not end at '$1'; see $W/shots" >&2
            exit 1
        fi
        sleep 1
    done
    APP=""
}

say "first start"
start run1
shot login
login
k Return; sleep 2                # "not set up yet": the options dialog follows
shot options
k Return; sleep 2                # 确定: the defaults stored ...
shot options-notice
k Return; sleep 2                # ... and the notice that some take effect at the next start
shot main
leave first
ls -l "$DATA" "$W/clone/build/app" >"$W/listing-1.txt"

say "master data, then a receipt by keys"
python3 "$W/clone/scripts/seed-day.py" "$DATA/clQtx.dat"
start run2
login
front
k F3; sleep 1.5
k Return Return; t 01; k Return; t 1; k Return; sleep 1   # 新增, 确定: warehouse, supplier, the pick dialog
t 1101; k Return Return Return Return Return Return        # the search, 进价 售价 售价2 零售价 数量
t 10; k Return; t B1; k Return Return                      # quantity, batch, expiry: the line
k Escape Return Return Return Return Return                # editor, three signatures, the save
shot receipt-saved 1
leave second
RECEIPTS_BEFORE=$(q "$DATA/clQtx.dat" "SELECT count(*) || ' receipt(s), ' || coalesce(sum(进价合计), 0) FROM 入库资料")

say "rm -rf build, run.sh again"
rm -rf "$W/clone/build"
start run3
shot after-rebuild-login
login
ONLINE=$(q "$DATA/clQtx.dat" "SELECT count(*) FROM NetUser WHERE UserName = 'admin'")
RECEIPTS_AFTER=$(q "$DATA/clQtx.dat" "SELECT count(*) || ' receipt(s), ' || coalesce(sum(进价合计), 0) FROM 入库资料")
STOCK=$(q "$DATA/clQtx.dat" "SELECT 数量 FROM FCKC WHERE 编号 = '1101'")
leave third
BACKUP=$(q "$DATA/qtxBackUp.dat" "SELECT count(*) FROM 入库资料")

echo "data folder:           $(ls "$DATA" | tr '\n' ' ')"
echo "data files in build/:  $(find "$W/clone/build" -name '*.dat' | tr '\n' ' ')"
echo "before rm -rf build:   $RECEIPTS_BEFORE"
echo "after the rebuild:     $RECEIPTS_AFTER, stock of 1101: $STOCK, admin online while logged in: $ONLINE"
echo "exit backup:           $DATA/qtxBackUp.dat with $BACKUP receipt(s)"
echo "screenshots in $W/shots"
