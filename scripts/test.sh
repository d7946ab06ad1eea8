#!/usr/bin/env bash
# Builds the development configuration (assertions on) in build/ and runs the whole test suite;
# the tests labelled "display" get a private X server with a window manager (scripts/with-display.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/build.sh --development
./scripts/with-display.sh ctest --test-dir build --output-on-failure --parallel "${JOBS:-$(nproc)}" --timeout 600
