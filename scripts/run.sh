#!/usr/bin/env bash
# Sets up, builds the optimised suite, makes a database when none is configured,
# and runs the suite's main job.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
scripts/setup.sh
build=build
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCORVANE_BENCHMARKS=OFF >/dev/null
cmake --build "$build" -j "$(nproc)"
dbtool="$build/bin/ledra-dbtool"

# The machine settings store of the build tree says where the database is.
db=$("$dbtool" where || true)
if [ -z "$db" ] || [ ! -f "$db" ]; then
    db="$root/$build/share/corvane/ledra72.dat"
    mkdir -p "$(dirname "$db")"
    [ -f "$db" ] || "$dbtool" mkdb "$db"
    "$dbtool" configure "$db"
fi
echo "Database: $db"
"$dbtool" show "$db"
