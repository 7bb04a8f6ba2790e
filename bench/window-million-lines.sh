#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The window's operations at 1,000,000 lines as a screen reader's user meets them: an X server,
# the AT-SPI bus, a listener registered for what a reader hears (reader_listener.py), and Qt's
# bridge switched on; then `tallyloom_bench_ui --million-lines` on that display. With
# --no-reader, the same run with no bus and no listener. Not part of `make test`.
# Usage: window-million-lines.sh BUILD_DIR [--no-reader]
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build=$(realpath "$1")
if [[ ${2:-} == --no-reader ]]; then
    exec "$here/../tests/e2e/xvfb.sh" env QT_QPA_PLATFORM=xcb \
        "$build/bench/tallyloom_bench_ui" --million-lines
fi
if [[ ${TALLYLOOM_OWN_BUS:-} != 1 ]]; then
    exec env TALLYLOOM_OWN_BUS=1 "$here/../tests/e2e/xvfb.sh" dbus-run-session -- "$0" "$@"
fi
log=$(mktemp)
source "$here/../tests/e2e/accessibility_bus.sh"
trap 'kill "${listener:-}" "${accessibility_bus:-}" 2>/dev/null || true; rm -f "$log" "$log.heard"' EXIT
start_accessibility_bus "$log"
/usr/bin/python3 "$here/reader_listener.py" > "$log.heard" 2>&1 &
listener=$!
deadline=$((SECONDS + 30))
until grep -q listening "$log.heard"; do
    if ((SECONDS >= deadline)) || ! kill -0 "$listener" 2>/dev/null; then
        cat "$log.heard" >&2
        exit 1
    fi
    sleep 0.1
done
QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$build/bench/tallyloom_bench_ui" --million-lines
