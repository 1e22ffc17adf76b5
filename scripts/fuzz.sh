#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (only the fuzzed sources) and runs each briefly.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
seconds=${CORVANE_FUZZ_SECONDS:-20}
build=build-fuzz
shopt -s nullglob
targets=(fuzz/*.cmake)
if [ ${#targets[@]} -eq 0 ]; then
    echo "fuzz: no targets"
    exit 0
fi
CC=clang CXX=clang++ cmake -S fuzz -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$(nproc)"
passed=0
failed=0
for target in "$build"/fuzz_*; do
    [ -x "$target" ] || continue
    name=$(basename "$target")
    corpus="$build/corpus/$name"
    mkdir -p "$corpus"
    seeds=()
    [ -d "fuzz/seeds/$name" ] && seeds=("fuzz/seeds/$name")
    if "$target" -max_total_time="$seconds" -rss_limit_mb=2048 -print_final_stats=0 "$corpus" "${seeds[@]}" \
        >"$build/$name.log" 2>&1; then
        echo "fuzz: $name ok"
        passed=$((passed + 1))
    else
        echo "fuzz: $name FAILED"; tail -40 "$build/$name.log"
        failed=$((failed + 1))
    fi
done
echo "fuzz targets run cleanly: $passed of $((passed + failed))"
[ "$failed" -eq 0 ]
