#!/usr/bin/env bash
# Debian's qtractor plug-in scanner, built on the format's official headers, loads Vyr.clap
# and reports its name, its audio inputs and outputs and its parameter count.
# Usage: qtractor-scan.sh <Vyr.clap> <expected parameter count>
set -euo pipefail
plugin="$1"
expected_params="$2"
scanner=/usr/lib/x86_64-linux-gnu/qtractor/qtractor_plugin_scan

home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT
export HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share"

line="$(printf 'CLAP:%s\n' "$plugin" | timeout 120 "$scanner" | head -n 1)"
echo "scanner: $line"
# CLAP|name|audio ins:outs|midi ins:outs|params ins:outs|flags|path|index|id
IFS='|' read -r kind name audio midi params _ <<<"$line"
[ "$kind" = "CLAP" ] && [ "$name" = "Vyr" ] && [ "$audio" = "2:2" ] && [ "$midi" = "0:0" ] \
    && [ "$params" = "$expected_params:0" ] || { echo "unexpected scan result" >&2; exit 1; }
echo "qtractor-scan: ok"
