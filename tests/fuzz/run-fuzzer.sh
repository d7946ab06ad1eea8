#!/usr/bin/env bash
# Runs one fuzz target for a time over its corpus: the inputs it found before (kept in the
# build), the seeds vyr_fuzz_seeds wrote and the regression inputs of tests/fuzz/regressions.
# A crash, a hang (longer than 10 s on one input), a sanitizer report, a JUCE assertion or an
# allocation beyond 512 MB fails the run and leaves the input in <corpus root>/artifacts.
#
#   run-fuzzer.sh <fuzz target> <seconds> <corpus root> [more libFuzzer options]
set -euo pipefail
fuzzer="$1" seconds="$2" root="$3"
shift 3
here="$(cd "$(dirname "$0")" && pwd)"
reader="$(basename "$fuzzer")"
reader="${reader#vyr_fuzz_}"

case "$reader" in
    theme-document|actions-file) dictionary="$here/json.dict" ;;
    state-blob|*) dictionary="$here/xml.dict" ;;
esac

found="$root/found/$reader"
artifacts="$root/artifacts/$reader"
mkdir -p "$found" "$artifacts"
corpora=("$found")
for folder in "$root/seeds/$reader" "$here/regressions/$reader"; do
    [ -d "$folder" ] && corpora+=("$folder")
done

# A display nobody serves keeps JUCE headless; the target makes its own HOME and work folder
# under TMPDIR, in memory where there is such a folder (inputs are written to files).
export DISPLAY=unix:4095
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then
    export TMPDIR=/dev/shm
fi
export ASAN_OPTIONS="${ASAN_OPTIONS:-quarantine_size_mb=64}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}"
exec "$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -malloc_limit_mb=512 \
    -print_final_stats=1 -dict="$dictionary" -artifact_prefix="$artifacts/" "$@" "${corpora[@]}"
