#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The raw stream of drawn values fed to dieharder: two ranges «0-65535», each pass their draws
# ^?0^ and ^?1^ as four hex digits each, made into 32 bits of binary by xxd. Not part of
# `make test`: a whole run takes tens of minutes. With no tests named, every test (-a).
# Usage: random-quality.sh CLI [SEED [DIEHARDER_TEST_NUMBER...]]
set -euo pipefail

cli=$(realpath "$1")
seed=${2:-20270104}
shift $(($# < 2 ? $# : 2))
tests=("$@")
# The most passes a run makes; a run that dieharder stops early ends by SIGPIPE.
stream() {
    "$cli" --seed "$seed" -r 0-65535 -r 0-65535 -n 2147483647 -e '^?0:04x^^?1:04x^' |
        xxd -r -p
}
if [[ ${#tests[@]} -eq 0 ]]; then
    stream | dieharder -g 200 -a
else
    for test in "${tests[@]}"; do
        stream | dieharder -g 200 -d "$test"
    done
fi
