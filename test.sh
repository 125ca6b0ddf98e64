#!/bin/sh
# Sets up a fresh Debian 12 machine, builds, and runs every test.
set -e
cd "$(dirname "$0")"
sh scripts/setup.sh
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure -j "$(nproc)"
