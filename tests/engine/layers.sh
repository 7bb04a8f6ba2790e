#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The engine's folders are floors: a file includes headers of its own floor and those below it,
# never above. Usage: layers.sh ENGINE_DIR
set -euo pipefail
engine=$1
floors=(text fields table run explain)
floor_of() {  # a header's floor's place in the order, or -1 where it is none of the engine's
    local n
    for n in "${!floors[@]}"; do
        [[ -e $engine/${floors[$n]}/$1 ]] && { echo "$n"; return; }
    done
    echo -1
}
passed=0
failed=0
for n in "${!floors[@]}"; do
    for file in "$engine/${floors[$n]}"/*.h "$engine/${floors[$n]}"/*.cpp; do
        while read -r header; do
            below=$(floor_of "$header")
            if ((below > n)); then
                echo "FAIL: ${file#"$engine"/} includes $header, of ${floors[$below]}/, a floor above"
                failed=$((failed + 1))
            else
                passed=$((passed + 1))
            fi
        done < <(sed -nE 's/^#include "([^"]+)".*/\1/p' "$file")
    done
done
echo "$passed passed, $failed failed"
((failed == 0))
