#!/usr/bin/env bash
# Sets up, builds the optimised suite, makes a database when none is configured,
# and runs the suite's main job.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
scripts/setup.sh
scripts/build.sh
build=build
dbtool="$build/bin/ledra-dbtool"

# The machine settings store of the build tree says where the database is.
db=$("$dbtool" where || true)
if [ -z "$db" ] || [ ! -f "$db" ]; then
    db="$root/$build/share/corvane/ledra72.dat"
    mkdir -p "$(dirname "$db")"
    [ -f "$db" ] || "$dbtool" demo "$db"
    "$dbtool" configure "$db"
fi
echo "Database: $db"
# The tool's own limit, not a pipe: the names reach a terminal in its encoding.
"$dbtool" show "$db" -n 5 || true
# A few instruments of the demo database: the index, a stock, the nearest index futures
# contract and a bond futures contract.
for instrument in "1000" "1301" "1001 06/03" "581 06/06"; do
    echo
    # shellcheck disable=SC2086
    "$dbtool" show "$db" prices $instrument -n 5 || true
done

# A demo search with the condition-search tool: the stocks that meet the shipped condition
# program on the newest day of the database, one line per hit.
echo
echo "Demo search: sievescan tools/sievescan/demo/demo_search.sv"
"$build/bin/sievescan" -q tools/sievescan/demo/demo_search.sv || echo "sievescan ended with exit code $?"

# With a display, the launcher starts on this database (programs not built yet simply cannot
# be started, which the launcher reports); without one, the output above is the whole run.
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ -x "$build/bin/CorMenu" ]; then
    echo
    echo "Starting CorMenu"
    exec "$build/bin/CorMenu"
fi
