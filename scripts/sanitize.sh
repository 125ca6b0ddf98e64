#!/bin/sh
# Builds the whole project in Debug with the address, undefined-behaviour and
# leak sanitizers into its own folder and runs every test there. Each
# sanitizer report goes to a file of its own and is printed at the end.
# Not part of the tests (.ci/run): the build takes several minutes.
#
#   scripts/sanitize.sh [build folder]     (default build-sanitize/)
#
# JXC_SANITIZE_JOBS sets the parallel build and test jobs (default: all cores).
# Ends non-zero when a test fails or any sanitizer report was written.
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${1:-$ROOT/build-sanitize}
JOBS=${JXC_SANITIZE_JOBS:-$(nproc)}
FLAGS="-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined"

cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_C_FLAGS="$FLAGS" -DCMAKE_CXX_FLAGS="$FLAGS" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined"
# One leak is suppressed, that of a system library and not the program's:
# libdbus, loaded by Qt's X11 platform in the tests that run under a real X
# display, keeps its own state past exit (lsan-suppressions.txt, each line
# with its reason). Anything else that leaks is reported.
export LSAN_OPTIONS="suppressions=$ROOT/scripts/lsan-suppressions.txt:print_suppressions=0"
# Test discovery runs the test programs at build time, so the build already
# runs under the sanitizers; its reports go to the terminal.
ASAN_OPTIONS=detect_leaks=1 cmake --build "$BUILD" -j "$JOBS"

LOGS="$BUILD/sanitizer-logs"
rm -rf "$LOGS"
mkdir -p "$LOGS"
# Every process (tests and the helper programs they start) writes its address
# or leak report to LOGS/asan.<pid>; a process without a fault writes nothing.
# GCC's undefined-behaviour runtime ignores log_path beside the address one and
# writes to standard error, which ctest keeps for every test: its reports are
# taken from there (LOGS/ubsan.<n>). An undefined-behaviour report also ends
# its process, so the test fails.
export ASAN_OPTIONS="detect_leaks=1:log_path=$LOGS/asan"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export QT_QPA_PLATFORM=offscreen

# Each "runtime error:" in a test log, with the stack that follows it, becomes
# one report file.
ubsan_reports() {
    awk -v out="$LOGS/ubsan.$1" '
        /runtime error:/ { n++; keep = 1 }
        keep && /^[^ 0]/ && !/runtime error:/ && !/: note: / { keep = 0 }
        keep { print > (out "." n) }' "$BUILD/Testing/Temporary/LastTest.log"
}

status=0
if ctest --test-dir "$BUILD" -j "$JOBS" --output-on-failure; then
    ubsan_reports first
else
    ubsan_reports first
    # The sanitized build runs several times slower, and a test that times its
    # helper processes may run out of time beside the others: the failed tests
    # run once more, one at a time. Reports of the first run still count.
    echo "==== the failed tests again, one at a time"
    ctest --test-dir "$BUILD" --rerun-failed --output-on-failure || status=$?
    ubsan_reports rerun
fi

reports=$(find "$LOGS" -type f | sort)
for r in $reports; do
    echo "==== sanitizer report $(basename "$r")"
    cat "$r"
done
count=$(echo "$reports" | grep -c . || true)
echo "sanitizer reports: $count (in $LOGS)"
[ "$count" -eq 0 ] || status=1
exit "$status"
