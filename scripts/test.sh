#!/usr/bin/env bash
# Builds everything and runs the whole test suite.
set -euo pipefail
cd "$(dirname "$0")/.."
VYR_SKIP_INSTALL=1 ./scripts/build.sh
ctest --test-dir build --output-on-failure --parallel "${JOBS:-$(nproc)}" --timeout 600
