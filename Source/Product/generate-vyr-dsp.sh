#!/usr/bin/env bash
# Regenerates vyr_dsp.h from vyr.dsp with Debian's Faust, then applies the post-generation
# step (control order and a member-wise clone(), which this Faust version cannot express).
#
#   generate-vyr-dsp.sh                  rewrites Source/Product/vyr_dsp.h
#   generate-vyr-dsp.sh --check OUT_DIR  generates into OUT_DIR and fails when the result
#                                        differs from the committed vyr_dsp.h
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
cd "$here"

mode=write
out_dir="$here"
if [ "${1:-}" = "--check" ]; then
    mode=check
    out_dir="${2:?--check needs an output directory}"
    mkdir -p "$out_dir"
fi

command -v faust >/dev/null || { echo "generate-vyr-dsp: faust is not installed" >&2; exit 2; }

# A check (the test suite's) keeps its scratch file in its output folder: tests running beside
# it list the shared temp folder for names of ours.
scratch_dir="${TMPDIR:-/tmp}"
[ "$mode" = check ] && scratch_dir="$out_dir"
raw="$(mktemp "$scratch_dir/vyr_dsp.raw.XXXXXX")"
trap 'rm -f "$raw"' EXIT

# Paths stay relative so that the generated text (and its "compile_options") does not
# depend on where the tree lives. -inpl: both inputs are read before any output is written,
# so one buffer may serve as both channels. -mcd 0: every delay, the one-sample filter and
# smoother memories included, is a ring buffer indexed by the sample counter instead of
# being shifted by copies after each sample (about a fifth faster). -ct 0: the sine table is
# read without an index clamp (vyr.dsp keeps every index in range). -mapp: floor (of the
# delay read position) by truncation and a correction instead of a call to the C library.
# The vector mode (-vec, any -lv and -vs, -sch) was measured slower here: almost every signal
# of this program is recursive, and it cannot generate the in-place code the graph needs. An
# AVX2 build of the scalar code ran no faster than this plain one either; an AVX-512 build
# did (about 5 %, from its 32 registers), so the architecture file adds it as a clone.
faust -lang cpp -double -inpl -ct 0 -mapp -mcd 0 -cn vyr_dsp -a faust-architecture.in vyr.dsp -o "$raw"

perl "$here/postprocess-vyr-dsp.pl" < "$raw" > "$out_dir/vyr_dsp.h.tmp"
mv "$out_dir/vyr_dsp.h.tmp" "$out_dir/vyr_dsp.h"

if [ "$mode" = check ]; then
    if ! diff -u "$here/vyr_dsp.h" "$out_dir/vyr_dsp.h"; then
        echo "generate-vyr-dsp: vyr_dsp.h is out of date; run Source/Product/generate-vyr-dsp.sh" >&2
        exit 1
    fi
    echo "generate-vyr-dsp: vyr_dsp.h matches vyr.dsp"
fi
