#!/usr/bin/env bash
# Sets up, builds the suite and its tests with AddressSanitizer and UndefinedBehaviorSanitizer,
# runs every test, then builds the fuzz targets with clang and runs each briefly.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
scripts/setup.sh
jobs=$(nproc)
build=${CORVANE_TEST_BUILD:-build-test}

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCORVANE_SANITIZE=ON -DCORVANE_TEST_HOOKS=ON -DCORVANE_TESTS=ON >/dev/null
cmake --build "$build" -j "$jobs"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# Window tests need a display: run the whole suite inside one virtual X server.
xvfb-run -a -s "-screen 0 1280x1024x24" \
    ctest --test-dir "$build" -j "$jobs" --output-on-failure

scripts/fuzz.sh
