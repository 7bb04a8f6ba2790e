#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program as a screen reader meets it: a session bus and the AT-SPI registry beside it,
# Qt's bridge switched on as a reader would, and screen_reader.py reading the window through
# AT-SPI. Run through xvfb.sh (see CMakeLists.txt).
# Usage: screen_reader.sh PROGRAM
set -euo pipefail

if [[ -z ${DBUS_SESSION_BUS_ADDRESS:-} || ${TALLYLOOM_OWN_BUS:-} != 1 ]]; then
    exec env TALLYLOOM_OWN_BUS=1 dbus-run-session -- "$0" "$@"
fi

program=$1
log=$(mktemp)
source "$(dirname "$0")/accessibility_bus.sh"
trap 'kill "${pid:-}" "${accessibility_bus:-}" 2>/dev/null || true; rm -f "$log"' EXIT
start_accessibility_bus "$log"
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$program" >> "$log" 2>&1 &
pid=$!

# The system's Python: its AT-SPI bindings are Debian's.
if ! /usr/bin/python3 "$(dirname "$0")/screen_reader.py" "$pid"; then
    cat "$log" >&2
    exit 1
fi
