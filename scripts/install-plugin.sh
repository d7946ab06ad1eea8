#!/usr/bin/env bash
# Installs one built plug-in (a file or a bundle folder) into a plug-in folder. The previous
# copy is replaced in one rename, so a host scanning the folder never sees half a plug-in.
# Usage: install-plugin.sh <built plug-in> <check file inside it, or "."> <target folder>
set -euo pipefail
plugin="$(realpath -m "$1")"   # the build passes paths like .../x86_64-linux/../..
check="$2"
target_dir="$3"
name="$(basename "$plugin")"

if [ ! -e "$plugin/$check" ] && [ ! -f "$plugin" ]; then
    echo "install: $plugin is not built; run scripts/build.sh first" >&2
    exit 1
fi

mkdir -p "$target_dir"
staging="$(mktemp -d "$target_dir/.$name.XXXXXX")"
trap 'rm -rf "$staging"' EXIT
cp -R "$plugin" "$staging/$name"
rm -rf "${target_dir:?}/$name"
mv "$staging/$name" "$target_dir/$name"
echo "install: installed $target_dir/$name"
