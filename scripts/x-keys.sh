# Sourced by the keyboard scripts: an X session under Xvfb with the openbox
# window manager on display :$N, and the helpers that drive it. $OUT is the
# output folder (logs, shots/ and steps.txt); $APP the program's process,
# ended with the session.
Xvfb ":$N" -screen 0 1280x800x24 >"$OUT/xvfb.log" 2>&1 &
XVFB=$!
export DISPLAY=":$N"
sleep 1
openbox >"$OUT/openbox.log" 2>&1 &
WM=$!
APP=""
trap 'kill $APP $WM $XVFB 2>/dev/null || true' EXIT
sleep 1

step=0
# A screenshot after an optional pause, and the active window's name.
shot() {
    step=$((step + 1))
    sleep "${2:-0.6}"
    import -window root "$OUT/shots/$(printf %02d $step)-$1.png"
    echo "$(printf %02d $step) $1: active=$(xdotool getactivewindow getwindowname 2>/dev/null || echo none)" >>"$OUT/steps.txt"
}
k() { for key in "$@"; do xdotool key --clearmodifiers "$key"; sleep 0.35; done; }
t() { xdotool type --delay 120 "$1"; sleep 0.4; }
