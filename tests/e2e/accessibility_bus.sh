# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the window tests that read the window as a screen reader does.
# start_accessibility_bus LOG: starts the AT-SPI bus launcher in the background (its process in
# $accessibility_bus) and returns once the bus answers, 30 s at most: a program or a reader
# started before it finds no bus and stays deaf for good.
start_accessibility_bus() {
    /usr/libexec/at-spi-bus-launcher --launch-immediately > "$1" 2>&1 &
    accessibility_bus=$!
    local deadline=$((SECONDS + 30))
    until dbus-send --session --dest=org.a11y.Bus --print-reply /org/a11y/bus \
            org.a11y.Bus.GetAddress > /dev/null 2>&1; do
        if ((SECONDS >= deadline)); then
            kill "$accessibility_bus" 2>/dev/null
            echo "the accessibility bus did not start" >&2
            return 1
        fi
        sleep 0.1
    done
}
