#!/usr/bin/env bash
# Builds the release configuration of the plug-ins (assertions and JUCE's debug checks off)
# in build-release/, then installs Vyr.vst3 into ~/.vst3 and Vyr.clap into ~/.clap
# (skipped with VYR_SKIP_INSTALL=1).
#
#   scripts/build.sh --development   builds the development configuration in build/ instead:
#                                    assertions on, tests included, nothing installed
#                                    (scripts/test.sh builds this one).
# Further arguments go to CMake.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="${JOBS:-$(nproc)}"

if [ "${1:-}" = "--development" ]; then
    shift
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DVYR_ASSERTIONS=ON "$@"
    cmake --build build --parallel "$jobs"
    exit 0
fi

cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DVYR_ASSERTIONS=OFF -DVYR_BUILD_TESTS=OFF "$@"
cmake --build build-release --parallel "$jobs"
if [ "${VYR_SKIP_INSTALL:-0}" != "1" ]; then
    ./scripts/install-vst3.sh
    ./scripts/install-clap.sh
fi
