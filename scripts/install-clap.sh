#!/usr/bin/env bash
# Installs the release build of Vyr.clap (or the file given as argument) into the user's CLAP folder
# (~/.clap, or $CLAP_DIR).
set -euo pipefail
cd "$(dirname "$0")/.."
exec ./scripts/install-plugin.sh "${1:-build-release/Vyr_artefacts/CLAP/Vyr.clap}" . "${CLAP_DIR:-$HOME/.clap}"
