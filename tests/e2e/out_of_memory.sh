#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program under an address-space limit at which it used to abort: a run of 197 MB that
# now fits (the output is no longer held twice), then a copy of all that output to the
# clipboard, which runs out of memory and must end in the error box, not in an abort. Afterwards
# a small run is exact.
# Run through xvfb.sh (see CMakeLists.txt).
set -euo pipefail

program=$1
limit=${2:-760000000}
work=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null || true; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; cat "$work/log" >&2; exit 1; }

# The shown one: Qt's hidden client leader bears the program's name too.
main_window() { xdotool search --sync --onlyvisible --name '^Tallyloom$' | head -n 1; }
keys() { xdotool key --delay 60 "$@"; sleep 0.3; }
focus() { xdotool windowfocus --sync "$1"; sleep 0.3; }
alive() { kill -0 "$pid" 2>/dev/null || fail "the program ended (status $(wait "$pid"; echo $?))"; }
# An error box has the program's title too: a second window of that name.
error_box() { xdotool search --onlyvisible --name '^Tallyloom$' 2>/dev/null | grep -v "^$window\$" | head -n 1; }

# Returns once the program has handled every key sent before: it serves the clipboard it owns
# only from its event loop, so two requests answered mean the keys' work (a run) is done.
settled() {
    for _ in 1 2; do
        timeout 120 xclip -o -selection clipboard > /dev/null 2>&1 || fail "the program did not answer"
    done
    alive
}

# Waits for the error box, gives it the keyboard and closes it.
close_error_box() {
    local box deadline=$((SECONDS + 60))
    until box=$(error_box) && [[ -n $box ]]; do
        ((SECONDS < deadline)) || return 1
        alive
        sleep 0.1
    done
    focus "$box"
    keys Return
    deadline=$((SECONDS + 60))
    while [[ -n $(error_box) ]]; do
        ((SECONDS < deadline)) || fail "the error box did not close"
        sleep 0.1
    done
}

# 20 lines of 1,000 characters with 10 fields each.
for line in $(seq 20); do
    printf '%s' "L$line"
    for field in $(seq 10); do printf '%s' "^0^$(head -c 95 /dev/zero | tr '\0' 'x')"; done
    echo
done > "$work/template"

prlimit --as="$limit" "$program" > "$work/log" 2>&1 &
pid=$!
window=$(timeout 60 bash -c "$(declare -f main_window); main_window") || fail "no main window"
focus "$window"
keys Tab Return                                   # "Add"
timeout 60 xdotool search --sync --name '^Add Number Range$' > /dev/null || fail "no range dialog"
keys 1 Tab 1 2 Tab Return                         # «1-12», "Ok"
focus "$window"
keys Tab Tab                                      # output pane, input pane
xclip -selection clipboard < "$work/template"
keys ctrl+v ctrl+a ctrl+c                         # the program now owns the clipboard
keys Tab Tab 9 9 9 9 shift+Tab Return             # 9999 iterations, "Go!"
settled
[[ -z $(error_box) ]] || fail "the run was refused or failed; it fits under the limit"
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
deadline=$((SECONDS + 60))
until copied=$(timeout 120 xclip -o -selection clipboard 2>/dev/null) && [[ "$copied" == "$expected" ]]; do
    ((SECONDS < deadline)) || fail "the small run gave «${copied:0:80}»"
    alive
    sleep 0.1
done
alive
echo "1 passed, 0 failed"
