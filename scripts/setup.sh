#!/bin/sh
# Installs the Debian packages the project needs (skipping what is present)
# and builds everything into build/. Sourced by run.sh and test.sh.
set -e
cd "$(dirname "$0")/.."

PACKAGES="build-essential cmake ninja-build ccache pkg-config \
  qt6-base-dev qt6-base-dev-tools qt6-translations-l10n libgl-dev \
  libsqlcipher-dev libssl-dev libcups2-dev libxlsxwriter-dev \
  libgtest-dev libgmock-dev fonts-wqy-microhei poppler-utils unzip \
  xvfb xauth x11-utils openbox xdotool imagemagick cups-daemon"

missing=""
for p in $PACKAGES; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
if [ -n "$missing" ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  echo "Installing:$missing"
  $SUDO env DEBIAN_FRONTEND=noninteractive apt-get update -q
  $SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends $missing
fi

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build
