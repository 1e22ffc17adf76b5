#!/usr/bin/env bash
# Installs the suite for the current user: builds it as scripts/run.sh does, copies it into
# PREFIX (by default ~/.local/opt/corvane) and completes the installation there: the install
# record, the database (found again or made), the COM registrations, the program group in the
# desktop menu, the document file types and, with --autostart, the launcher at login.
#   scripts/install.sh [PREFIX] [--autostart] [--demo]
# --demo makes the demo database when the user has none yet.
set -euo pipefail
usage() { echo "usage: scripts/install.sh [PREFIX] [--autostart] [--demo]"; }
prefix=""
options=()
for arg in "$@"; do
    case "$arg" in
        --autostart | --demo) options+=("$arg") ;;
        -h | --help) usage; exit 0 ;;
        -*) usage >&2; exit 2 ;;
        *)
            if [ -n "$prefix" ]; then usage >&2; exit 2; fi
            prefix=$arg
            ;;
    esac
done
prefix=$(realpath -m -- "${prefix:-$HOME/.local/opt/corvane}")
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
scripts/setup.sh
scripts/build.sh
build/bin/corvane-install --check "$prefix"
cmake --install build --prefix "$prefix"
# The installed tool works on the installed tree: PREFIX's machine settings and helpers.
env -u CORVANE_SETTINGS_DIR -u CORVANE_BIN_DIR "$prefix/bin/corvane-install" "$prefix" "${options[@]}"
echo "Installed into $prefix"
