#!/usr/bin/env bash
# Runs the whole editor under ThreadSanitizer for longer than CTest does: the audio thread at
# 16x with every parameter automated from before the editor opens until after it closes, while
# the message thread runs the editor's timers and paints it into images. Every data race is
# reported and fails the run (exit status 66). Builds vyr_editor_tsan (everything instrumented)
# in the development build, build/.
#
#   scripts/tsan-editor.sh [seconds]      (default 30)
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="${JOBS:-$(nproc)}"
if [ ! -f build/build.ninja ]; then
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DVYR_ASSERTIONS=ON
fi
cmake --build build --parallel "$jobs" --target vyr_editor_tsan
home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT
# A display nobody serves keeps JUCE headless: without DISPLAY it would attach to ":0.0".
env DISPLAY=unix:4095 HOME="$home" XDG_CONFIG_HOME="$home/.config" TSAN_OPTIONS="halt_on_error=0 exitcode=66" \
    build/tests/vyr_editor_tsan "${1:-30}"
