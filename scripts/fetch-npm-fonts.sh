#!/usr/bin/env bash
# Puts the fonts that Debian does not package into the font cache, from npm at the versions
# pinned in Resources/npm-fonts.txt, and checks every file against the SHA-256 written there.
# A package is fetched only when one of its files is missing or differs, so running this again
# costs nothing. scripts/setup.sh runs it; the build reads the same cache folder:
#   ${VYR_FONT_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/vyr-fonts}
set -euo pipefail
cd "$(dirname "$0")/.."

manifest=Resources/npm-fonts.txt
cache="${VYR_FONT_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/vyr-fonts}"

fail() { echo "fetch-npm-fonts: $*" >&2; exit 1; }

# Prints the manifest's entries as "<package> <version> <path> <sha256>", comments left out.
entries() { grep -v '^[[:space:]]*\(#\|$\)' "$manifest" | awk '{ print $2, $3, $4, $5 }'; }

folder_of() { local name="${1##*/}"; echo "$cache/$name-$2"; }

matches() { [ -f "$1" ] && [ "$(sha256sum "$1" | cut -d' ' -f1)" = "$2" ]; }

# The packages with a file that is missing or not the pinned one.
stale=()
while read -r package version path sha; do
    matches "$(folder_of "$package" "$version")/$path" "$sha" && continue
    spec="$package@$version"
    [[ " ${stale[*]-} " == *" $spec "* ]] || stale+=("$spec")
done < <(entries)

if [ ${#stale[@]} -eq 0 ]; then
    echo "setup: npm fonts present in $cache"
    exit 0
fi

if ! command -v npm >/dev/null; then
    SUDO=""
    [ "$(id -u)" -eq 0 ] || SUDO="sudo"
    export DEBIAN_FRONTEND=noninteractive
    $SUDO apt-get -o DPkg::Lock::Timeout=600 update -qq
    $SUDO apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends npm
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

for spec in "${stale[@]}"; do
    package="${spec%@*}" version="${spec##*@}"
    unpacked="$work/${package##*/}"
    mkdir -p "$unpacked"
    # npm checks the tarball against the registry's integrity hash; no package script runs.
    tarball="$(cd "$work" && npm pack "$spec" --ignore-scripts --silent)" || fail "npm pack $spec failed"

    # Unpack only the files listed, check each, and move the checked set into place.
    members=(package/LICENSE_FONT)
    while read -r p v path sha; do
        [ "$p@$v" = "$spec" ] && members+=("package/$path")
    done < <(entries)
    tar -xzf "$work/$tarball" -C "$unpacked" "${members[@]}" || fail "$spec lacks a listed file"
    while read -r p v path sha; do
        [ "$p@$v" = "$spec" ] || continue
        matches "$unpacked/package/$path" "$sha" || fail "$spec: $path does not have the SHA-256 in $manifest"
    done < <(entries)

    target="$(folder_of "$package" "$version")"
    mkdir -p "$(dirname "$target")"
    rm -rf "$target.new"
    mv "$unpacked/package" "$target.new"
    rm -rf "$target"
    mv "$target.new" "$target"
    echo "setup: fetched $spec into $target"
done

while read -r package version path sha; do
    matches "$(folder_of "$package" "$version")/$path" "$sha" || fail "$package $version: $path is still missing"
done < <(entries)
