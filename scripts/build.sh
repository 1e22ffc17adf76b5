#!/usr/bin/env bash
# Configures and builds the optimised suite in build/ (no test hooks), as the run and install
# commands use it: the programs, tools and modules with what they need, and no test, test helper,
# fuzz target or benchmark (the test command builds those in its own build).
#   scripts/build.sh [--configure-only]
# CORVANE_RUN_BUILD names another build folder.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
build=${CORVANE_RUN_BUILD:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCORVANE_BENCHMARKS=OFF -DCORVANE_TEST_HOOKS=OFF \
    -DCORVANE_TESTS=OFF >/dev/null
[ "${1:-}" = "--configure-only" ] && exit 0
cmake --build "$build" -j "$(nproc)"
