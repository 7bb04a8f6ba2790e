#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# What a screen reader says, from the speech Orca logs: a field's tip when the caret rests on
# it, "misspelled" on a mistyped field, and a run's output after Go!. Keys go in through
# xdotool, as a person's would. Run through xvfb.sh (see CMakeLists.txt).
# Usage: orca_speech.sh PROGRAM
set -euo pipefail

if [[ -z ${DBUS_SESSION_BUS_ADDRESS:-} || ${TALLYLOOM_OWN_BUS:-} != 1 ]]; then
    exec env TALLYLOOM_OWN_BUS=1 dbus-run-session -- "$0" "$@"
fi

program=$1
# Orca runs once a user: another one, a person's own or a test's, is left alone.
if pgrep -u "$(id -u)" -x orca > /dev/null; then
    echo "SKIP: an Orca of this user is running"
    exit 77
fi
work=$(mktemp -d)
pids=()
# Ends the processes started here, Orca last of all gone, so that a next run finds none.
alive() {
    local pid
    for pid in "${pids[@]}"; do
        kill -0 "$pid" 2>/dev/null && return 0
    done
    return 1
}
stop() {
    kill "${pids[@]}" 2>/dev/null || true
    for _ in $(seq 100); do
        alive || break
        sleep 0.1
    done
    kill -KILL "${pids[@]}" 2>/dev/null || true
    rm -rf "$work"
}
trap stop EXIT
source "$(dirname "$0")/accessibility_bus.sh"
start_accessibility_bus "$work/bus.log"
pids+=("$accessibility_bus")
# Orca's own preferences, which are its defaults, in a folder of the test's. It logs what it says
# whether or not a speech server takes it: none is started, as starting one waits on a sound
# device this machine may not have. Its log is written in blocks, so it is opened line-buffered
# for the test to read each line as it comes.
mkdir "$work/prefs"
SPEECHD_CMD=/bin/false SPEECHD_ADDRESS="unix_socket:$work/speech.sock" /usr/bin/python3 -c '
import builtins, runpy, sys
log = sys.argv[1]
plain_open = builtins.open
def line_buffered(file, mode="r", buffering=-1, *args, **kwargs):
    return plain_open(file, mode, 1 if file == log else buffering, *args, **kwargs)
builtins.open = line_buffered
sys.argv = ["orca", "--user-prefs", sys.argv[2], "--debug-file", log]
runpy.run_path("/usr/bin/orca", run_name="__main__")
' "$work/orca.log" "$work/prefs" > "$work/orca.out" 2>&1 &
pids+=($!)

# Waits for Orca to have spoken `words`, polling its log with a deadline.
spoken() {
    local words=$1
    for _ in $(seq 600); do
        if grep -qF "SPEECH OUTPUT: '$words" "$work/orca.log" 2>/dev/null; then
            return 0
        fi
        sleep 0.1
    done
    echo "FAIL: Orca never said «$words»; it said:" >&2
    grep -o "SPEECH OUTPUT: .*" "$work/orca.log" >&2 || tail -n 30 "$work/orca.log" "$work/orca.out" >&2
    exit 1
}

spoken "Screen reader on."
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$program" > "$work/program.log" 2>&1 &
pids+=($!)
xdotool search --sync --name '^Tallyloom$' windowfocus --sync
spoken "Tallyloom frame."
xdotool key --delay 100 Tab Tab Tab  # Add, the output pane, the input pane
spoken "Input text."
xdotool type --delay 100 'ab ^4^ cd'
xdotool key --delay 300 ctrl+Left ctrl+Left ctrl+Left  # cd, the field's closing caret, 4
spoken "misspelled"
spoken "notification there is no range 4: the list has no ranges"  # the caret rests there
xdotool key --delay 300 Tab
spoken "Go! push button"
xdotool key space
spoken "notification Output, 1 line, the first: ab  cd"
