#!/usr/bin/env bash
# Installs the release build of Vyr.vst3 (or the bundle given as argument) into the user's VST3 folder
# (~/.vst3, or $VST3_DIR).
set -euo pipefail
cd "$(dirname "$0")/.."
exec ./scripts/install-plugin.sh "${1:-build-release/Vyr_artefacts/Release/VST3/Vyr.vst3}" \
    Contents/x86_64-linux/Vyr.so "${VST3_DIR:-$HOME/.vst3}"
