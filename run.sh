#!/bin/sh
# Sets up a fresh Debian 12 machine, builds, and starts the program. At its
# first start the program makes the shop's data file from the delivered one
# in the user's data folder ($XDG_DATA_HOME/jxc, by default ~/.local/share/jxc/);
# neither this script nor the build writes there.
set -e
cd "$(dirname "$0")"
sh scripts/setup.sh
if [ -z "$DISPLAY" ] && [ -z "$WAYLAND_DISPLAY" ] && [ -z "$QT_QPA_PLATFORM" ]; then
  echo "No display found: starting under Xvfb."
  exec xvfb-run -a -s "-screen 0 1280x800x24" ./build/app/jxc
fi
exec ./build/app/jxc
