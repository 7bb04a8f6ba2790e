#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program under an address-space limit at which it used to abort: a run of 197 MB that
# now fits (the output is no longer held twice), then a copy of all that output to the
# clipboard, which runs out of memory and must end in the error box, not in an abort. Afterwards
# a small run is exact.
# Run through xvfb-run (see CMakeLists.txt).
set -euo pipefail

program=$1
limit=${2:-760000000}
work=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null || true; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; cat "$work/log" >&2; exit 1; }

main_window() { xdotool search --sync --name '^Tallyloom$' | head -n 1; }
windows_named() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | wc -l; }
keys() { xdotool key --delay 60 "$@"; sleep 0.3; }
focus() { xdotool windowfocus --sync "$1"; sleep 0.3; }
alive() { kill -0 "$pid" 2>/dev/null || fail "the program ended (status $(wait "$pid"; echo $?))"; }

# An error box has the program's title too: a second window of that name.
close_error_box() {
    for _ in $(seq 100); do
        [[ $(windows_named Tallyloom) -ge 2 ]] && { keys Return; return 0; }
        alive
        sleep 0.2
    done
    return 1
}

# 20 lines of 1,000 characters with 10 fields each.
for line in $(seq 20); do
    printf '%s' "L$line"
    for field in $(seq 10); do printf '%s' "^0^$(head -c 95 /dev/zero | tr '\0' 'x')"; done
    echo
done > "$work/template"

prlimit --as="$limit" "$program" > "$work/log" 2>&1 &
pid=$!
window=$(timeout 20 bash -c "$(declare -f main_window); main_window") || fail "no main window"
focus "$window"
keys Tab Return                                   # "Add"
timeout 20 xdotool search --sync --name '^Add Number Range$' > /dev/null || fail "no range dialog"
keys 1 Tab 1 2 Tab Return                         # «1-12», "Ok"
focus "$window"
keys Tab Tab                                      # output pane, input pane
xclip -selection clipboard < "$work/template"
keys ctrl+v
keys Tab Tab 9 9 9 9 shift+Tab Return             # 9999 iterations, "Go!"
sleep 1
close_error_box && fail "the run was refused or failed; it fits under the limit"
alive
focus "$window"
keys shift+Tab shift+Tab ctrl+a ctrl+c            # copy all of the output
close_error_box || fail "no error box after copying all of the output"
alive

# A small run afterwards is exact.
focus "$window"
keys Tab ctrl+a
xdotool type --delay 60 '^0^'; sleep 0.3
keys Tab Tab 3 shift+Tab Return
keys shift+Tab shift+Tab ctrl+a ctrl+c
expected=$'1\n2\n3'
for _ in $(seq 25); do
    copied=$(timeout 5 xclip -o -selection clipboard 2>/dev/null || true)
    [[ "$copied" == "$expected" ]] && break
    sleep 0.2
done
[[ "$copied" == "$expected" ]] || fail "the small run gave «${copied:0:80}»"
alive
echo "1 passed, 0 failed"
