#!/usr/bin/env bash
# Builds the development configuration (assertions on) in build/ and runs the whole test suite.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/build.sh --development
ctest --test-dir build --output-on-failure --parallel "${JOBS:-$(nproc)}" --timeout 600
