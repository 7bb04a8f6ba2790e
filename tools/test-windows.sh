#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows build under wine, in a wine prefix of its own: the engine's suite, the command-line
# process tests with the same bytes as the Linux build, the keyboard run of the real window, and
# the installer (silent install, a start from the installed place, silent uninstall that leaves
# nothing behind). Run through tests/e2e/xvfb.sh (see the Makefile).
# Usage: tools/test-windows.sh WINDOWS_BUILD LINUX_BUILD
set -uo pipefail

build=$(realpath "$1")
linux=$(realpath "$2")
source=$(cd "$(dirname "$0")/.." && pwd)
version=$(sed -n 's/^#define TALLYLOOM_VERSION "\(.*\)"$/\1/p' "$build/generated/Version.h")
work=$(mktemp -d)
export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" LC_ALL=C.UTF-8
trap 'wineserver -k 2>/dev/null; rm -rf "$work"' EXIT
wine=/usr/lib/wine/wine64
export PATH=/usr/lib/wine:$PATH
passed=0
failed=0
check() {  # name, command...
    local name=$1
    shift
    if "$@"; then passed=$((passed + 1)); else failed=$((failed + 1)); echo "FAIL: $name"; fi
}
wrapper() {  # name, Windows program: a command that runs the program under wine
    printf '#!/bin/sh\nexec %s %s "$@"\n' "$wine" "$2" > "$work/$1"
    chmod +x "$work/$1"
}

"$wine" wineboot --init > /dev/null 2>&1
wineserver -w

for suite in "$build"/tests/engine/*.exe "$build"/tests/cli/*.exe "$build"/tests/platform/*.exe; do
    check "suite: $(basename "$suite")" "$wine" "$suite" --gtest_brief=1
done

# Screen readers reach the window through Qt's UI Automation bridge, part of the static platform
# plugin; the manifest asks for no themed system controls.
check "accessibility: the UI Automation bridge is linked" sh -c \
    "x86_64-w64-mingw32-nm -C '$build/app/Tallyloom.exe' | grep -q QWindowsUiaMainProvider"
check "manifest: no common controls 6" sh -c \
    "! grep -q Microsoft.Windows.Common-Controls '$build/app/Tallyloom.exe'"

wrapper tallyloom-cli "$build/cli/tallyloom-cli.exe"
wrapper Tallyloom "$build/app/Tallyloom.exe"
SYSTEM=windows VERSION=$version "$source/tests/cli/cli_process.sh" "$work/tallyloom-cli" \
    "$linux/cli/tallyloom-cli" > "$work/cli.log" 2>&1
check "command line: $(tail -n 1 "$work/cli.log")" grep -q ' 0 failed$' "$work/cli.log"
"$source/tests/e2e/keyboard_run.sh" "$work/Tallyloom" "$work/tallyloom-cli" > "$work/keys.log" 2>&1
check "keyboard run" grep -q ' 0 failed$' "$work/keys.log"

installed=$WINEPREFIX/drive_c/Program\ Files/Tallyloom
shortcut=$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start\ Menu/Programs/Tallyloom.lnk
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tallyloom'
"$wine" "$build/Tallyloom-$version-setup.exe" /S
wineserver -w
check "installer: the programs" test -f "$installed/Tallyloom.exe" -a -f "$installed/tallyloom-cli.exe"
check "installer: the shortcut" test -f "$shortcut"
check "installer: listed under installed programs" sh -c "'$wine' reg query '$key' /v DisplayVersion | grep -q '$version'"
"$wine" "$installed/Tallyloom.exe" & started=$!
# Searched again after an X error: wine's passing windows can go while xdotool looks at them.
check "installed: the window opens" timeout 60 sh -c \
    "until xdotool search --onlyvisible --name '^Tallyloom\$' 2>/dev/null | grep -q .; do sleep 0.1; done"
kill "$started" 2>/dev/null; wineserver -k; wait "$started" 2>/dev/null
"$wine" "$installed/Uninstall.exe" /S
wineserver -w
check "uninstaller: nothing left" test ! -e "$installed" -a ! -e "$shortcut"
check "uninstaller: no longer listed" sh -c "! '$wine' reg query '$key' > /dev/null 2>&1"

grep -h -A3 FAIL "$work/cli.log" "$work/keys.log"
echo "$passed passed, $failed failed"
[[ $failed -eq 0 ]]
