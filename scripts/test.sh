#!/usr/bin/env bash
# Builds everything and runs the whole test suite; the tests labelled "display" get a private
# X server with a window manager (scripts/with-display.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
VYR_SKIP_INSTALL=1 ./scripts/build.sh
./scripts/with-display.sh ctest --test-dir build --output-on-failure --parallel "${JOBS:-$(nproc)}" --timeout 600
