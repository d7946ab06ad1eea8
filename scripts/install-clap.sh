#!/usr/bin/env bash
# Installs the built Vyr.clap (or the file given as argument) into the user's CLAP folder
# (~/.clap, or $CLAP_DIR). The previous copy is replaced in one rename, so a host scanning
# the folder never sees half a file.
set -euo pipefail
cd "$(dirname "$0")/.."
plugin="${1:-build/Vyr_artefacts/CLAP/Vyr.clap}"
target_dir="${CLAP_DIR:-$HOME/.clap}"

if [ ! -f "$plugin" ]; then
    echo "install-clap: $plugin is not built; run scripts/build.sh first" >&2
    exit 1
fi

mkdir -p "$target_dir"
staging="$(mktemp "$target_dir/.Vyr.clap.XXXXXX")"
trap 'rm -f "$staging"' EXIT
cp "$plugin" "$staging"
chmod 755 "$staging"
mv -f "$staging" "$target_dir/Vyr.clap"
echo "install-clap: installed $target_dir/Vyr.clap"
