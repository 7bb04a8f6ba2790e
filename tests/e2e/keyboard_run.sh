#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program under Xvfb, driven by the keyboard alone: add the range «1-3» through the
# dialog, type a template with a formatted field, a field that counts down and one in letters,
# set 4 iterations, press "Go!", copy the output, compare it with tallyloom-cli's for the same
# run, and leave through the menu. Run through xvfb-run (see CMakeLists.txt); bare Xvfb has no
# window manager.
# Usage: keyboard_run.sh PROGRAM CLI
set -euo pipefail

program=$1
cli=$2
log=$(mktemp)
trap 'kill "$pid" 2>/dev/null || true; rm -f "$log"' EXIT

fail() { echo "FAIL: $*" >&2; cat "$log" >&2; exit 1; }

windows_seen() {  # what a failure to find a window needs: is the program there, what is shown
    local names
    kill -0 "$pid" 2>/dev/null && echo -n "the program runs" || echo -n "the program has ended"
    names=$(xdotool search --name . getwindowname %@ 2>/dev/null | sort -u | paste -sd '|') || true
    echo "; windows: ${names:-none}"
}

# xdotool gives up with an X error when a window goes away while it looks at it, as wine's
# passing windows do while the program starts; a window is also named before it is shown, and
# refuses the focus until then (BadMatch). So the windows are searched again until a shown one
# is found, and none is found only when xdotool says so and nothing else.
shown_window() {  # the output of a search for shown windows of exactly this title
    xdotool search --onlyvisible --name "^$1\$" 2>&1 || true
}

focus_window() {  # waits for a window with exactly this title and gives it the keyboard
    local id deadline=$((SECONDS + 60))
    until [[ $(shown_window "$1") =~ ^([0-9]+) ]]; do
        ((SECONDS < deadline)) || fail "no window «$1» ($(windows_seen))"
        sleep 0.1
    done
    id=${BASH_REMATCH[1]}
    xdotool windowfocus --sync "$id"
    sleep 0.3
}

keys() { xdotool key --delay 60 "$@"; sleep 0.3; }
type_text() { xdotool type --delay 60 "$1"; sleep 0.3; }

"$program" > "$log" 2>&1 &
pid=$!

focus_window Tallyloom                   # the range list has the focus
keys Tab Return                          # "Add"
focus_window "Add Number Range"          # lower bound focused, its text selected
type_text 1
keys Tab
type_text 3
keys Tab Return                          # "Ok"
deadline=$((SECONDS + 60))
until [[ -z $(shown_window "Add Number Range") ]]; do
    ((SECONDS < deadline)) || fail "the range dialog did not close"
    sleep 0.1
done

focus_window Tallyloom                   # back on "Add"; "Edit" and "Remove" are disabled
keys Tab Tab                             # output pane, input pane
type_text 'item ^0:02^ of ^M0^, ^-0+10^ ^0:A^ ^0:[x,y]^ ^0:R^ ^0:@2024-01-31m %d %b^'
keys Tab Tab                             # "Go!", iteration count (selected)
type_text 4
keys shift+Tab Return                    # "Go!"
keys shift+Tab shift+Tab ctrl+a ctrl+c   # input pane, output pane: copy all of it

expected=$'item 01 of 3, 9 B y I 29 Feb\nitem 02 of 3, 8 C x II 31 Mar\nitem 03 of 3, 7 D y III 30 Apr\nitem 01 of 3, 9 B y I 29 Feb'
[[ "$("$cli" -r 1-3 -n 4 -e 'item ^0:02^ of ^M0^, ^-0+10^ ^0:A^ ^0:[x,y]^ ^0:R^ ^0:@2024-01-31m %d %b^')" == "$expected" ]] ||
    fail "tallyloom-cli differs"
deadline=$((SECONDS + 60))
# The program may still be taking the copy. Panes on Windows end their lines with CR LF.
until copied=$(timeout 60 xclip -o -selection clipboard 2>/dev/null | tr -d '\r') &&
    [[ "$copied" == "$expected" ]]; do
    ((SECONDS < deadline)) || fail "output was «$copied»"
    sleep 0.1
done

keys alt+f e                             # File, Exit
deadline=$((SECONDS + 60))
while kill -0 "$pid" 2>/dev/null && ((SECONDS < deadline)); do
    sleep 0.1
done
kill -0 "$pid" 2>/dev/null && fail "the program did not end"
wait "$pid" || fail "the program ended with status $?"
echo "1 passed, 0 failed"
