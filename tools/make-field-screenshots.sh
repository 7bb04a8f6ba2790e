#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the README's pictures of the Input pane's explanations: a squiggle under mistyped fields,
# the tip over a field and the caret's tip in a field of width w, all from the real program under Xvfb with a window manager.
# Usage: tools/make-field-screenshots.sh PROGRAM OUTPUT_DIR (runs itself under Xvfb)
set -euo pipefail

program=$(realpath "$1")
out=$(realpath "$2")
if [[ -z ${DISPLAY:-} ]]; then
    exec "$(dirname "$0")/../tests/e2e/xvfb.sh" -s "-screen 0 800x500x24" "$0" "$program" "$out"
fi
openbox > /dev/null 2>&1 &
wm=$!
sleep 1  # the window manager first, so the windows get their frames
"$program" > /dev/null 2>&1 &
pid=$!
trap 'kill "$pid" "$wm" 2>/dev/null || true' EXIT

window() { timeout 60 xdotool search --sync --onlyvisible --name "^$1\$" | head -n 1; }
id=$(window Tallyloom)
xdotool windowfocus --sync "$id"
sleep 0.5
xdotool key --delay 60 Tab Return                 # "Add"
window "Add Number Range" > /dev/null
xdotool type --delay 60 3
xdotool key --delay 60 Tab
xdotool type --delay 60 8
xdotool key --delay 60 Tab Return                 # "Ok"
sleep 0.5
xdotool windowfocus --sync "$id"
xdotool key --delay 60 Tab Tab                    # output pane, input pane
xdotool type --delay 30 'INSERT INTO t VALUES (^0^, ^0*5^, ^0 * 5^);'
xdotool key Return
xdotool type --delay 30 'label ^0:3z^ ^4^'
sleep 2                                           # the caret's tip is up after a second

# The window with its frame, and the tip below it.
info=$(xwininfo -id "$id")
X=$(awk '/Absolute upper-left X/ {print $4}' <<< "$info")
Y=$(awk '/Absolute upper-left Y/ {print $4}' <<< "$info")
WIDTH=$(awk '/Width:/ {print $2}' <<< "$info")
crop="$((WIDTH + 8))x210+$((X - 4))+$((Y - 24))"
import -window root -crop "$crop" +repage "$out/field-squiggle.png"
# The mouse at rest on ^0*5^ of the first line.
xdotool mousemove $((X + 298)) $((Y + 40))
sleep 0.3
xdotool mousemove $((X + 300)) $((Y + 40))
sleep 1.5
import -window root -crop "$crop" +repage "$out/field-tip.png"
# The caret's tip in a field padded to the widest value it reaches, the mouse away from the text.
xdotool mousemove $((X + 300)) $((Y + 400))
xdotool key End Return
xdotool type --delay 30 'file^0*25:0w^.txt'
xdotool key --delay 60 Left Left Left Left Left Left
sleep 2
import -window root -crop "$crop" +repage "$out/field-width.png"
xdotool key alt+f e
