#!/bin/sh
# Sets up a fresh Debian 12 machine, builds, and starts the program on the
# delivered data file.
set -e
cd "$(dirname "$0")"
sh scripts/setup.sh
# The delivered, empty data file goes beside the program once; later runs keep the data.
[ -f build/app/clQtx.dat ] || cp build/clQtx.dat build/app/clQtx.dat
if [ -z "$DISPLAY" ] && [ -z "$WAYLAND_DISPLAY" ] && [ -z "$QT_QPA_PLATFORM" ]; then
  echo "No display found: starting under Xvfb."
  exec xvfb-run -a -s "-screen 0 1280x800x24" ./build/app/jxc
fi
exec ./build/app/jxc
