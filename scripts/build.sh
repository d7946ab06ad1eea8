#!/usr/bin/env bash
# Configures and builds everything (plug-ins and tests) in build/, then installs Vyr.vst3
# into ~/.vst3 (skipped with VYR_SKIP_INSTALL=1, as the test run does).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="${JOBS:-$(nproc)}"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release "$@"
cmake --build build --parallel "$jobs"
if [ "${VYR_SKIP_INSTALL:-0}" != "1" ]; then
    ./scripts/install-vst3.sh
fi
