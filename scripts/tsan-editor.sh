#!/usr/bin/env bash
# Builds the framework, JUCE and the editor-under-load scenario with ThreadSanitizer in
# build-tsan/ and runs the scenario there: the audio thread at 16x with every parameter
# automated while the message thread runs the editor's timers and paints it into images.
# Every data race is reported and fails the run (exit status 66). Heavy (every JUCE module and
# framework source instrumented: about 20 CPU-minutes cold), so not part of scripts/test.sh.
#
#   JOBS=4 scripts/tsan-editor.sh [seconds]      (default 30)
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="${JOBS:-2}"
flags="-fsanitize=thread -g -O1"
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=Release -DVYR_ASSERTIONS=ON -DVYR_BUILD_TSAN_TESTS=OFF \
    -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_C_FLAGS="$flags" \
    -DCMAKE_EXE_LINKER_FLAGS=-fsanitize=thread -DCMAKE_SHARED_LINKER_FLAGS=-fsanitize=thread \
    -DCMAKE_MODULE_LINKER_FLAGS=-fsanitize=thread
cmake --build build-tsan --parallel "$jobs" --target vyr_editor_load_threads
home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT
# A display nobody serves keeps JUCE headless: without DISPLAY it would attach to ":0.0".
env DISPLAY=unix:4095 HOME="$home" XDG_CONFIG_HOME="$home/.config" TSAN_OPTIONS="halt_on_error=0 exitcode=66" \
    build-tsan/tests/vyr_editor_load_threads "${1:-30}"
