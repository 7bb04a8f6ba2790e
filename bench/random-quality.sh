#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The raw stream of drawn values fed to dieharder: sixteen ranges «0-65535», each pass their
# draws ^?0^ … ^?15^ as four hex digits each, made into 32 bytes of binary by xxd: the 2^31 − 1
# passes a run may make give 64 GiB, more than every test takes (two ranges a pass ran out at
# 8 GiB). Not part of `make test`: a whole run takes the best part of an hour. With no tests
# named, every test (-a).
# Usage: random-quality.sh CLI [SEED [DIEHARDER_TEST_NUMBER...]]
set -euo pipefail

cli=$(realpath "$1")
seed=${2:-20270104}
shift $(($# < 2 ? $# : 2))
tests=("$@")
# The most passes a run makes; a run that dieharder stops early ends by SIGPIPE.
stream() {
    local ranges=() fields=
    for range in $(seq 0 15); do
        ranges+=(-r 0-65535)
        fields+="^?$range:04x^"
    done
    "$cli" --seed "$seed" "${ranges[@]}" -n 2147483647 -e "$fields" | xxd -r -p
}
# dieharder stops reading when it has its numbers: the stream then ends by SIGPIPE, as it should.
if [[ ${#tests[@]} -eq 0 ]]; then
    { stream || true; } | dieharder -g 200 -a
else
    for test in "${tests[@]}"; do
        { stream || true; } | dieharder -g 200 -d "$test"
    done
fi
