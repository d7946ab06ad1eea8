#!/usr/bin/env bash
# Installs the built Vyr.vst3 (or the bundle given as argument) into the user's VST3 folder
# (~/.vst3, or $VST3_DIR).
# The previous copy is replaced whole, so a host never sees half a bundle.
set -euo pipefail
cd "$(dirname "$0")/.."
bundle="${1:-build/Vyr_artefacts/Release/VST3/Vyr.vst3}"
target_dir="${VST3_DIR:-$HOME/.vst3}"

if [ ! -f "$bundle/Contents/x86_64-linux/Vyr.so" ]; then
    echo "install-vst3: $bundle is not built; run scripts/build.sh first" >&2
    exit 1
fi

mkdir -p "$target_dir"
staging="$(mktemp -d "$target_dir/.Vyr.vst3.XXXXXX")"
trap 'rm -rf "$staging"' EXIT
cp -R "$bundle" "$staging/Vyr.vst3"
rm -rf "$target_dir/Vyr.vst3"
mv "$staging/Vyr.vst3" "$target_dir/Vyr.vst3"
echo "install-vst3: installed $target_dir/Vyr.vst3"
