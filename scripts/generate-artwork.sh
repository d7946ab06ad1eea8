#!/usr/bin/env bash
# Redraws the product's artwork into Resources/ (knob and button filmstrips, the background's
# reel frames, the SVG logos and the background text art) with the generator program in
# tools/artwork-generator. Commit the result: the CTest test ArtworkMatchesItsGenerator fails
# whenever the committed files and the generator disagree.
#   scripts/generate-artwork.sh            write Resources/
#   scripts/generate-artwork.sh --sheets D also write review sheets of every picture into D
set -euo pipefail
cd "$(dirname "$0")/.."
if [ ! -f build/build.ninja ]; then
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
fi
cmake --build build --target vyr_artwork_generator --parallel "${JOBS:-2}"
./build/vyr_artwork_generator --write Resources
if [ "${1:-}" = "--sheets" ] && [ -n "${2:-}" ]; then
    mkdir -p "$2"
    ./build/vyr_artwork_generator --contact-sheet "$2" Resources/Vyr.json
    echo "review sheets in $2"
fi
