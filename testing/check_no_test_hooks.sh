#!/usr/bin/env bash
# Fails when a program or library that a build ships (not a test, probe, stub or benchmark)
# holds the name of a test-only hook: those exist only in builds made with CORVANE_TEST_HOOKS.
#   check_no_test_hooks.sh BUILD_DIR
set -euo pipefail
build=$1
found=0
for file in "$build"/bin/* "$build"/lib/*.so*; do
    [ -f "$file" ] || continue
    case "$(basename "$file")" in
        *_tests | *_test | *_bench | *-probe* | *probe | corvane-stub-* | fuzz_* | com_test_server.so | test_*) continue ;;
    esac
    if grep -a -q -e CORVANE_TEST_PROBE -e CORVANE_MESSAGE_BOX_LOG -e CORVANE_TEST_SPLASH_MS -e CORVANE_TODAY -e CORVANE_TEST_QUOTERRA "$file"; then
        echo "test hook found in $file"
        found=1
    fi
done
exit $found
