#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs every fuzzer of a fuzz build for a bounded time, starting from the committed seeds.
# Usage: run-fuzzers.sh BUILD_DIR SECONDS FUZZER...
set -uo pipefail

build=$(cd "$1" && pwd)
seconds=$2
shift 2
seeds=$(cd "$(dirname "$0")/../tests/fuzz/corpus" && pwd)
passed=0
failed=0
for fuzzer in "$@"; do
    work=$(mktemp -d)
    mkdir "$work/corpus"
    if "$build/tests/fuzz/$fuzzer" -max_total_time="$seconds" -max_len=256 -artifact_prefix="$work/" \
            "$work/corpus" "$seeds/$fuzzer" > "$work/log" 2>&1; then
        passed=$((passed + 1))
        echo "$fuzzer: $(grep -E '^Done [0-9]+ runs' "$work/log" | tail -n 1)"
        rm -rf "$work"
    else
        failed=$((failed + 1))
        tail -n 40 "$work/log"
        echo "FAIL: $fuzzer; its log and failing input are kept in $work"
    fi
done
echo "fuzzers: $passed passed, $failed failed"
[[ $failed -eq 0 ]]
