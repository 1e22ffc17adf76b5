#!/usr/bin/env bash
# Configures and builds the optimised suite in build/ (no test hooks), as the run and install
# commands use it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DCORVANE_BENCHMARKS=OFF -DCORVANE_TEST_HOOKS=OFF >/dev/null
cmake --build build -j "$(nproc)"
