#!/usr/bin/env bash
# Runs a command with a private X server for the display tests:
#   scripts/with-display.sh ctest --test-dir build --output-on-failure
# Starts Xvfb on a free display number (with GLX, so Mesa's llvmpipe gives OpenGL) and the
# openbox window manager (JUCE's windows send requests that fail without one), exports the
# display as VYR_TEST_DISPLAY for the tests labelled "display" and stops both afterwards.
# Other tests keep the environment they had, so headless tests stay headless.
set -euo pipefail

if [ $# -eq 0 ]; then
    echo "usage: $0 command [arguments...]" >&2
    exit 2
fi

for tool in Xvfb openbox; do
    command -v "$tool" >/dev/null || { echo "$0: $tool is missing (run scripts/setup.sh)" >&2; exit 1; }
done

work=$(mktemp -d)
xvfb_pid=""
wm_pid=""
stop_display() {
    [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null && wait "$wm_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap stop_display EXIT
trap 'exit 130' INT TERM

# -displayfd makes Xvfb pick a free display number itself and write it to the descriptor.
Xvfb -displayfd 3 -screen 0 1920x1080x24 -noreset +extension GLX -nolisten tcp \
    3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 1 100); do
    [ -s "$work/display" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || { cat "$work/xvfb.log" >&2; echo "$0: Xvfb did not start" >&2; exit 1; }
    sleep 0.1
done
[ -s "$work/display" ] || { echo "$0: Xvfb gave no display number" >&2; exit 1; }
display=":$(head -n1 "$work/display" | tr -d '[:space:]')"

# openbox runs its --startup command once it manages the screen.
DISPLAY="$display" HOME="$work" openbox --sm-disable --startup "touch $work/wm-ready" \
    >"$work/openbox.log" 2>&1 &
wm_pid=$!
for _ in $(seq 1 100); do
    [ -e "$work/wm-ready" ] && break
    kill -0 "$wm_pid" 2>/dev/null || { cat "$work/openbox.log" >&2; echo "$0: openbox did not start" >&2; exit 1; }
    sleep 0.1
done
[ -e "$work/wm-ready" ] || { echo "$0: openbox did not become ready" >&2; exit 1; }

echo "with-display: Xvfb and openbox on $display"
export VYR_TEST_DISPLAY="$display"
status=0
"$@" || status=$?
exit "$status"
