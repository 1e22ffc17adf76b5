#!/usr/bin/env bash
# Runs one test program in a world of its own: private settings, temporary and
# runtime folders, and (optionally) a private database, so tests run in parallel.
#   run-isolated.sh [--own-display] [--db-empty DBTOOL | --db-build DBTOOL DESCRIPTION | --db-copy FILE] -- PROGRAM [ARGS...]
#   run-isolated.sh --db-make DBTOOL DESCRIPTION FILE
#   run-isolated.sh --db-make-demo DBTOOL FILE
# --db-make builds a described database once (a test run's fixture step), --db-make-demo the
# demo database; --db-copy gives a test its own copy of it. --own-display starts a private
# X server for the program, so that window tests running side by side never cover each
# other's windows (they look at what is on the screen).
set -euo pipefail
mode=none
own_display=0
while [ $# -gt 0 ]; do
    case "$1" in
        --own-display) own_display=1; shift ;;
        --db-empty) mode=empty; dbtool=$2; shift 2 ;;
        --db-build) mode=build; dbtool=$2; description=$3; shift 3 ;;
        --db-copy) mode=copy; source_db=$2; shift 2 ;;
        --db-make)
            made=$4
            mkdir -p "$(dirname "$made")"
            rm -f "$made" "$made.new"
            # Built under its final name only when complete, so a failed build leaves nothing.
            "$0" -- "$2" build "$3" "$made.new" >/dev/null
            mv "$made.new" "$made"
            exit 0 ;;
        --db-make-demo)
            made=$3
            mkdir -p "$(dirname "$made")"
            rm -f "$made"
            # The demo writes its sample documents beside the database: only the database is kept.
            scratch=$(mktemp -d "$(dirname "$made")/demo.XXXXXX")
            trap 'rm -rf "$scratch"' EXIT
            "$0" -- "$2" demo "$scratch/demo.dat" >/dev/null
            mv "$scratch/demo.dat" "$made"
            exit 0 ;;
        --) shift; break ;;
        *) echo "run-isolated.sh: unknown option $1" >&2; exit 2 ;;
    esac
done
world=$(mktemp -d "${TMPDIR:-/tmp}/corvane-test.XXXXXX")
xserver=
program=
cleanup() {
    if [ -n "$program" ]; then kill "$program" 2>/dev/null || true; fi
    if [ -n "$xserver" ]; then
        kill "$xserver" 2>/dev/null || true
        wait "$xserver" 2>/dev/null || true
    fi
    rm -rf "$world"
}
trap cleanup EXIT
trap 'exit 143' TERM INT
if [ "$own_display" = 1 ]; then
    # The server picks a free display itself and writes its number once it accepts clients.
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$world/display" 2>"$world/xvfb.log" &
    xserver=$!
    for _ in $(seq 200); do
        if grep -q '^[0-9][0-9]*$' "$world/display" 2>/dev/null; then break; fi
        if ! kill -0 "$xserver" 2>/dev/null; then break; fi
        sleep 0.05
    done
    if ! grep -q '^[0-9][0-9]*$' "$world/display" 2>/dev/null; then
        echo "run-isolated.sh: the private X server did not start:" >&2
        cat "$world/xvfb.log" >&2
        exit 1
    fi
    export DISPLAY=":$(cat "$world/display")"
fi
mkdir -m 0700 "$world/settings" "$world/run" "$world/tmp" "$world/home" "$world/work"
export CORVANE_SETTINGS_DIR="$world/settings"
export XDG_RUNTIME_DIR="$world/run"
export XDG_CONFIG_HOME="$world/home/.config"
export TMPDIR="$world/tmp"
export HOME="$world/home"
export STOCKDATAPATH="$world/ledra72.dat"
# Only the fonts the setup installs: text measures and looks alike on every machine.
export FONTCONFIG_FILE="$(cd "$(dirname "$0")" && pwd)/fonts/fonts.conf"
unset http_proxy HTTP_PROXY
case "$mode" in
    empty) "$dbtool" mkdb "$STOCKDATAPATH" >/dev/null ;;
    build) "$dbtool" build "$description" "$STOCKDATAPATH" >/dev/null ;;
    copy) cp "$source_db" "$STOCKDATAPATH" ;;
esac
cd "$world/work"
if [ "$own_display" = 0 ]; then
    "$@"
    exit
fi
# A window test's standard error is shown as it comes and kept: a GTK critical written in
# GLib's own form, "(program:pid): Gtk-CRITICAL **: ..." (or a Gtk-WARNING), escaped every check of the test
# itself and fails it (the test session reports its programs' criticals in its own words).
# Made first: its follower may start before the program has opened it.
: >"$world/stderr"
"$@" 2>>"$world/stderr" &
program=$!
tail -n +1 --pid="$program" -f "$world/stderr" >&2 &
follower=$!
status=0
wait "$program" || status=$?
program=
wait "$follower" || true
if [ "$status" = 0 ] && grep -Eq '^\([^)]*:[0-9]+\): ([A-Za-z-]*-CRITICAL|Gtk-WARNING|Gdk-WARNING) \*\*' "$world/stderr"; then
    echo "run-isolated.sh: the GTK critical or warning above fails this window test" >&2
    status=1
fi
exit "$status"
