#!/usr/bin/env bash
# Runs one test program in a world of its own: private settings, temporary and
# runtime folders, and (optionally) a private database, so tests run in parallel.
#   run-isolated.sh [--db-empty DBTOOL | --db-build DBTOOL DESCRIPTION | --db-copy FILE] -- PROGRAM [ARGS...]
#   run-isolated.sh --db-make DBTOOL DESCRIPTION FILE
# --db-make builds a described database (the description "demo": the demo database) once (a test
# run's fixture step); --db-copy gives a test its own copy of it.
set -euo pipefail
mode=none
while [ $# -gt 0 ]; do
    case "$1" in
        --db-empty) mode=empty; dbtool=$2; shift 2 ;;
        --db-build) mode=build; dbtool=$2; description=$3; shift 3 ;;
        --db-copy) mode=copy; source_db=$2; shift 2 ;;
        --db-make)
            made=$4
            mkdir -p "$(dirname "$made")"
            rm -f "$made" "$made.new"
            # Built under its final name only when complete, so a failed build leaves nothing.
            if [ "$3" = demo ]; then
                "$0" -- "$2" demo "$made.new" >/dev/null
            else
                "$0" -- "$2" build "$3" "$made.new" >/dev/null
            fi
            mv "$made.new" "$made"
            exit 0 ;;
        --) shift; break ;;
        *) echo "run-isolated.sh: unknown option $1" >&2; exit 2 ;;
    esac
done
world=$(mktemp -d "${TMPDIR:-/tmp}/corvane-test.XXXXXX")
trap 'rm -rf "$world"' EXIT
mkdir -m 0700 "$world/settings" "$world/run" "$world/tmp" "$world/home" "$world/work"
export CORVANE_SETTINGS_DIR="$world/settings"
export XDG_RUNTIME_DIR="$world/run"
export XDG_CONFIG_HOME="$world/home/.config"
export TMPDIR="$world/tmp"
export HOME="$world/home"
export STOCKDATAPATH="$world/ledra72.dat"
unset http_proxy HTTP_PROXY
case "$mode" in
    empty) "$dbtool" mkdb "$STOCKDATAPATH" >/dev/null ;;
    build) "$dbtool" build "$description" "$STOCKDATAPATH" >/dev/null ;;
    copy) cp "$source_db" "$STOCKDATAPATH" ;;
esac
cd "$world/work"
"$@"
