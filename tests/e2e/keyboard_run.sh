#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program under Xvfb, driven by the keyboard alone: add the range «1-3» through the
# dialog, type a template with a formatted field, a field that counts down and one in letters,
# set 4 iterations, press "Go!", copy the output, compare it with tallyloom-cli's for the same
# run, and leave through the menu. Run through xvfb.sh (see CMakeLists.txt); bare Xvfb has no
# window manager.
# Usage: keyboard_run.sh PROGRAM CLI
set -euo pipefail

program=$1
cli=$2
log=$(mktemp)
trap 'kill "$pid" 2>/dev/null || true; rm -f "$log"' EXIT

fail() { echo "FAIL: $*" >&2; cat "$log" >&2; exit 1; }

await() {  # command...: runs it every 0.1 s until it succeeds, 60 s at most
    local deadline=$((SECONDS + 60))
    until "$@"; do
        ((SECONDS < deadline)) || return 1
        sleep 0.1
    done
}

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
window_shown() { [[ $(shown_window "$1") =~ ^([0-9]+) ]]; }  # its id in BASH_REMATCH[1]
no_window_shown() { [[ -z $(shown_window "$1") ]]; }

focus_window() {  # waits for a window with exactly this title and gives it the keyboard
    await window_shown "$1" || fail "no window «$1» ($(windows_seen))"
    xdotool windowfocus --sync "${BASH_REMATCH[1]}"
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
await no_window_shown "Add Number Range" || fail "the range dialog did not close"

focus_window Tallyloom                   # back on "Add"; "Edit" and "Remove" are disabled
keys Tab Tab                             # output pane, input pane
type_text 'item ^0:02^ of ^M0^, ^-0+10^ ^0:A^ ^0:[x,y]^ ^0:R^ ^0:@2024-01-31m %d %b^ ^0:@2024-01-05b %a^ ^0*5:0w^ ^0*0.25+1^ ^0*15:@2024-01-31T23:30M %H:%M^'
keys Tab Tab                             # "Go!", iteration count (selected)
type_text 4
keys shift+Tab Return                    # "Go!"
keys shift+Tab shift+Tab ctrl+a ctrl+c   # input pane, output pane: copy all of it

expected=$'item 01 of 3, 9 B y I 29 Feb Mon 05 1.25 23:45\nitem 02 of 3, 8 C x II 31 Mar Tue 10 1.50 00:00\nitem 03 of 3, 7 D y III 30 Apr Wed 15 1.75 00:15\nitem 01 of 3, 9 B y I 29 Feb Mon 05 1.25 23:45'
[[ "$("$cli" -r 1-3 -n 4 -e 'item ^0:02^ of ^M0^, ^-0+10^ ^0:A^ ^0:[x,y]^ ^0:R^ ^0:@2024-01-31m %d %b^ ^0:@2024-01-05b %a^ ^0*5:0w^ ^0*0.25+1^ ^0*15:@2024-01-31T23:30M %H:%M^')" == "$expected" ]] ||
    fail "tallyloom-cli differs"
# The program may still be taking the copy. Panes on Windows end their lines with CR LF.
copied_output() {
    copied=$(timeout 60 xclip -o -selection clipboard 2>/dev/null | tr -d '\r') &&
        [[ "$copied" == "$expected" ]]
}
await copied_output || fail "output was «${copied-}»"

keys alt+f e                             # File, Exit
program_ended() { ! kill -0 "$pid" 2>/dev/null; }
await program_ended || fail "the program did not end"
wait "$pid" || fail "the program ended with status $?"
echo "1 passed, 0 failed"
