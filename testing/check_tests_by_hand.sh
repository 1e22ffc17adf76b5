#!/usr/bin/env bash
# Runs the test programs as a developer runs one by hand: outside CTest, without
# CORVANE_SETTINGS_DIR, with HOME an empty folder of its own. Fails when a program fails or when
# anything is left in that folder (a test program makes its own world and removes it).
#   check_tests_by_hand.sh BUILD_DIR [REGEX [JOBS]]
# REGEX picks test names as ctest -R does (default: every test program); JOBS programs run side
# by side (default 3). Each program's output is kept in a log folder the script names.
set -euo pipefail
build=$(cd "$1" && pwd)
regex=${2:-.}
jobs=${3:-3}
home=$(mktemp -d "${TMPDIR:-/tmp}/corvane-home.XXXXXX")
logs=$(mktemp -d "${TMPDIR:-/tmp}/corvane-by-hand.XXXXXX")
# The program of every test that runs one through run-isolated.sh: the argument after "--".
programs=$(ctest --test-dir "$build" -R "$regex" --show-only=json-v1 | python3 -c '
import json, sys
for test in json.load(sys.stdin)["tests"]:
    command = test.get("command", [])
    if command and command[0].endswith("run-isolated.sh") and "--" in command:
        print(command[command.index("--") + 1])
')
[ -n "$programs" ] || { echo "no test program matches $regex"; exit 1; }
unset CORVANE_SETTINGS_DIR CORVANE_BIN_DIR CORVANE_SOURCE_DIR STOCKDATAPATH
export HOME="$home" logs
set +e
xargs -P "$jobs" -I{} bash -c '
    name=$(basename "$1")
    if "$1" >"$logs/$name.log" 2>&1; then echo "passed $name"; else echo "FAILED $name (see $logs/$name.log)"; fi
' _ {} <<<"$programs" | tee "$logs/summary"
set -e
status=0
if grep -q '^FAILED' "$logs/summary"; then status=1; fi
left=$(find "$home" -mindepth 1 | head -20)
if [ -n "$left" ]; then
    echo "left in HOME ($home):"
    echo "$left"
    status=1
else
    rmdir "$home"
fi
echo "$(grep -c '^passed' "$logs/summary") passed, $(grep -c '^FAILED' "$logs/summary") failed; logs in $logs"
exit $status
