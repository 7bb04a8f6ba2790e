#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the window tests (the widget suites offscreen and the real program under Xvfb) ROUNDS
# times in a row while stress-ng keeps both cores busy, and counts the rounds that failed: a
# test that fails only on a loaded machine fails here. Not part of `make test`.
# Usage: tools/window-tests-under-load.sh [BUILD_DIR] [ROUNDS]
set -uo pipefail

build=${1:-build}
rounds=${2:-20}
stress-ng --cpu 2 --quiet & load=$!
trap 'kill "$load" 2>/dev/null' EXIT
failed=0
for round in $(seq "$rounds"); do
    if ctest --test-dir "$build" --output-on-failure -R '^tst_|keyboard_run|screen_reader|orca_speech|out_of_memory' \
            > "/tmp/window-tests-$round.log" 2>&1; then
        echo "round $round: $(grep -E 'tests passed' "/tmp/window-tests-$round.log")"
    else
        failed=$((failed + 1))
        echo "round $round FAILED: /tmp/window-tests-$round.log"
        grep -E '\(Failed|\(Timeout|\(SEGFAULT|\*\*\*' "/tmp/window-tests-$round.log"
    fi
done
echo "$((rounds - failed)) passed, $failed failed"
[[ $failed -eq 0 ]]
