#!/usr/bin/env bash
# Installs the suite for the current user: builds it as scripts/run.sh does, copies it into
# PREFIX (by default ~/.local/opt/corvane) and completes the installation there: the install
# record, the database (found again or made), the COM registrations, the program group in the
# desktop menu, the document file types and, with --autostart, the launcher at login.
#   scripts/install.sh [PREFIX] [--autostart] [--demo] [--build-dir DIR]
# --demo makes the demo database when the user has none yet.
# --build-dir DIR installs from DIR, a build tree that is already built (the run command's build/,
# or the test command's build-test/), without setting up or building anything.
set -euo pipefail
usage() { echo "usage: scripts/install.sh [PREFIX] [--autostart] [--demo] [--build-dir DIR]"; }
prefix=""
build=""
options=()
while [ $# -gt 0 ]; do
    case "$1" in
        --autostart | --demo) options+=("$1") ;;
        --build-dir)
            if [ $# -lt 2 ] || [ -z "$2" ]; then usage >&2; exit 2; fi
            build=$(realpath -m -- "$2")
            shift
            ;;
        -h | --help) usage; exit 0 ;;
        -*) usage >&2; exit 2 ;;
        *)
            if [ -n "$prefix" ]; then usage >&2; exit 2; fi
            prefix=$1
            ;;
    esac
    shift
done
prefix=$(realpath -m -- "${prefix:-$HOME/.local/opt/corvane}")
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
if [ -z "$build" ]; then
    scripts/setup.sh
    scripts/build.sh
    build=build
elif [ ! -x "$build/bin/corvane-install" ]; then
    echo "scripts/install.sh: $build is not a built tree of the suite (no bin/corvane-install)" >&2
    exit 2
fi
# Refused before anything is copied: a folder that is not the suite's, or one of the user's own.
"$build/bin/corvane-install" --check "$prefix"
# What PREFIX held before the copy, and the folders on the way to it that the copy makes: a copy
# that stops half way leaves them recorded, so that running this script again completes it.
before=$(mktemp)
trap 'rm -f "$before"' EXIT
if [ -d "$prefix" ]; then find "$prefix" ! -type d -print0 | sort -z >"$before"; fi
made_folders=""
folder=$prefix
while [ ! -e "$folder" ] && [ ! -L "$folder" ]; do
    made_folders+="$folder"$'\n'
    folder=$(dirname -- "$folder")
done
if ! cmake --install "$build" --prefix "$prefix"; then
    record="$prefix/share/corvane/install-manifest.txt"
    if mkdir -p -- "$prefix/share/corvane" 2>/dev/null; then
        listed=$(mktemp)
        {
            [ -f "$record" ] && cat -- "$record"
            echo "$record"
            find "$prefix" ! -type d -print0 | sort -z | comm -z -13 "$before" - | tr '\0' '\n'
        } | sort -u >"$listed" && cat -- "$listed" >"$record"
        rm -f -- "$listed"
        if [ -n "$made_folders" ] && [ ! -e "$prefix/share/corvane/copy-made-folders.txt" ]; then
            printf '%s' "$made_folders" >"$prefix/share/corvane/copy-made-folders.txt"
            echo "$prefix/share/corvane/copy-made-folders.txt" >>"$record"
        fi
    fi
    printf -v again '%q ' scripts/install.sh "$prefix"
    echo "scripts/install.sh: copying the suite into $prefix stopped; what was copied is listed in" \
        "$record. Mend the cause shown above and run ${again% } again (with the same options) to" \
        "complete the installation, or remove $prefix." >&2
    exit 1
fi
# The installed tool works on the installed tree: PREFIX's machine settings and helpers.
env -u CORVANE_SETTINGS_DIR -u CORVANE_BIN_DIR "$prefix/bin/corvane-install" "$prefix" "${options[@]}"
echo "Installed into $prefix"
