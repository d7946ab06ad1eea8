#!/usr/bin/env bash
# Debian's Ardour, a real third-party VST3 host, scans the installed Vyr.vst3, adds it to a
# session on the dummy audio backend, plays a sine through it and checks the output level.
# Runs in a throw-away HOME, into whose ~/.vst3 the bundle is installed.
#   ardour-check.sh <bundle> [--memcheck]
# With --memcheck, Ardour runs under Valgrind's memcheck and any invalid read or write, ours
# or the host's, in a session that loads, plays and unloads Vyr fails the check.
set -euo pipefail
bundle="$1"
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"

home="$(mktemp -d)"
trap '[ -n "${VYR_KEEP_HOME:-}" ] || rm -rf "$home"' EXIT
export HOME="$home"
export XDG_CONFIG_HOME="$home/.config" XDG_CACHE_HOME="$home/.cache" XDG_DATA_HOME="$home/.local/share"
mkdir -p "$XDG_CONFIG_HOME/ardour7"

memcheck=()
timeout=120
if [ "${2:-}" = "--memcheck" ]; then
    memcheck=(valgrind --quiet --trace-children=yes --error-exitcode=99 --num-callers=30
              --log-file="$home/memcheck.%p.log")
    timeout=600
fi

VST3_DIR="$HOME/.vst3" "$root/scripts/install-vst3.sh" "$bundle"
# Ardour's scan cache stores whole-second times and is ignored when older than the module, so
# give the installed files a whole-second time in the past.
find "$HOME/.vst3/Vyr.vst3" -exec touch -h -d "@$(( $(date +%s) - 10 ))" {} +

# Ardour's own default VST3 path is ~/.vst3; state it so the check does not depend on how
# Ardour resolves the home folder of the user running it.
cat > "$XDG_CONFIG_HOME/ardour7/config" <<XML
<?xml version="1.0" encoding="UTF-8"?>
<Ardour><Config><Option name="plugin-path-vst3" value="$HOME/.vst3"/></Config></Ardour>
XML

LD_LIBRARY_PATH=/usr/lib/ardour7 /usr/lib/ardour7/ardour-vst3-scanner -v "$HOME/.vst3/Vyr.vst3" \
    | grep -F 'name="Vyr" vendor="Orvane" category="Fx" version="1.1.2"'

cd "$home"
# ardour7-lua exits 0 even when the script fails: the script prints "OK" once every check has
# passed (Ardour's own threads may still print after it).
if ! timeout "$timeout" "${memcheck[@]}" ardour7-lua "$here/vyr-in-ardour.lua" "$home/session" 2>&1 | tee "$home/ardour.log"; then
    cat "$home"/memcheck.*.log 2>/dev/null || true
    exit 1
fi
grep -qx 'OK' "$home/ardour.log"
