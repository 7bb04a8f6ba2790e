#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a command on an X server of its own, started so that its readiness is known: Xvfb picks a
# free display itself and writes its number on a pipe once it takes connections (-displayfd).
# xvfb-run -a guesses a free display from lock files and then waits a fixed time, so a loaded
# machine could hand the command a display that did not answer yet.
# Usage: xvfb.sh [-s "SERVER ARGUMENTS"] COMMAND...
set -uo pipefail

server_arguments=(-screen 0 1024x768x24)
if [[ ${1:-} == -s ]]; then
    read -ra server_arguments <<< "$2"
    shift 2
fi
work=$(mktemp -d)
mkfifo "$work/display"
Xvfb -displayfd 3 -nolisten tcp "${server_arguments[@]}" 3> "$work/display" 2> "$work/log" &
server=$!
trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; rm -rf "$work"' EXIT
# The pipe gives the number once the server is ready, or its end if the server failed.
if ! read -r -t 120 number < "$work/display"; then
    echo "Xvfb did not start:" >&2
    cat "$work/log" >&2
    exit 1
fi
DISPLAY=:$number "$@"
