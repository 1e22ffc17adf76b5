#!/usr/bin/env bash
# Fails when the run command's build (scripts/build.sh, which the install command uses too)
# would build a test, a test helper, a fuzz target or a benchmark: configures that build in a
# folder of its own and reads what its default target compiles and links. Prints what it links.
#   check_run_build.sh SOURCE_DIR WORK_DIR
set -euo pipefail
source=$(cd "$1" && pwd)
work=$2
rm -rf "$work"
CORVANE_RUN_BUILD="$work" "$source/scripts/build.sh" --configure-only
commands=$(ninja -C "$work" -t commands all)
# Sources as paths inside the tree, whatever folder the tree lies in.
commands=${commands//"$source/"/}
linked=$(grep -E -o -- " -o (bin|lib)/[^ ]+" <<<"$commands" | awk '{print $2}' | sort -u)
echo "The run build links $(wc -l <<<"$linked") targets:" $linked
found=$(grep -E -o -- " ((testing|bench)/|[^ ]*/(tests|fuzz)/)[^ ]*\.(cpp|c)|-lgtest[^ ]*|[^ ]*libgtest[^ ]*|-lbenchmark[^ ]*|[^ ]*libbenchmark[^ ]*" \
    <<<"$commands" | sort -u || true)
if [ -n "$found" ]; then
    echo "The run build builds what only tests need:"
    echo "$found"
    exit 1
fi
