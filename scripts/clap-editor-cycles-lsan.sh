#!/usr/bin/env bash
# Opens and closes Vyr.clap's editor again and again in a host built with LeakSanitizer, on a
# private display, and prints the resident memory as it goes and, at the end, every leak.
#   scripts/clap-editor-cycles-lsan.sh [--plugin PATH/Vyr.clap] [ClapEditorCyclesBench arguments...]
# The plug-in defaults to the release build's; the host (bench/ClapEditorCyclesBench.cpp, which
# links none of the plug-in's code) is compiled into build-lsan/.
set -euo pipefail
cd "$(dirname "$0")/.."

plugin="$PWD/build-release/Vyr_artefacts/CLAP/Vyr.clap"
if [ "${1:-}" = "--plugin" ]; then
    plugin="$(realpath "$2")"
    shift 2
fi
[ -f "$plugin" ] || { echo "$0: no plug-in at $plugin (build it first)" >&2; exit 1; }

mkdir -p build-lsan
g++ -std=c++17 -O1 -g -fno-omit-frame-pointer -fsanitize=leak -Itests -ISource \
    -DVYR_CLAP_PATH="\"$plugin\"" bench/ClapEditorCyclesBench.cpp -o build-lsan/ClapEditorCyclesBench -lX11 -ldl

exec scripts/with-display.sh build-lsan/ClapEditorCyclesBench --keep-loaded "$@"
