#!/usr/bin/env bash
# Fuzzes every reader of outside data at once for longer than CTest does (default 600 s):
# the state blob, preset files, pasted presets, settings.xml, theme files and the actions file.
# Builds the instrumented targets (clang 14 with libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer, in build/fuzz) and the starting corpora, then runs the targets in
# parallel at lower priority. Inputs found are kept in build/fuzz-corpus/found; an input that
# crashes, hangs or trips an assertion is left in build/fuzz-corpus/artifacts/<reader>: add it
# to tests/fuzz/regressions/<reader>/ once its reader is mended. Logs: build/fuzz-corpus/logs.
#
#   scripts/fuzz.sh [seconds]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-600}"
jobs="${JOBS:-$(nproc)}"
if [ ! -f build/build.ninja ]; then
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DVYR_ASSERTIONS=ON
fi
cmake --build build --parallel "$jobs" --target vyr_fuzz_build vyr_fuzz_seeds
root="$PWD/build/fuzz-corpus"
build/tests/vyr_fuzz_seeds "$root/seeds"
mkdir -p "$root/logs"

readers=(state-blob preset-file pasted-preset settings-file theme-document actions-file)
pids=()
for reader in "${readers[@]}"; do
    nice -n 10 tests/fuzz/run-fuzzer.sh "build/fuzz/tests/fuzz/vyr_fuzz_$reader" "$seconds" "$root" \
        > "$root/logs/$reader.log" 2>&1 &
    pids+=($!)
done

status=0
for i in "${!readers[@]}"; do
    if wait "${pids[$i]}"; then result="clean"; else result="FOUND A FAULT"; status=1; fi
    stats="$(grep -E '^stat::(number_of_executed_units|peak_rss_mb)|^(#[0-9]+).*DONE' "$root/logs/${readers[$i]}.log" | tr '\n' ' ')"
    echo "${readers[$i]}: $result; $stats"
done
exit $status
