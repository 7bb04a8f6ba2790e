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
window_opens() {  # name: starts the installed program and waits for its window
    "$wine" "$installed/Tallyloom.exe" & started=$!
    # Searched again after an X error: wine's passing windows can go while xdotool looks.
    check "$1: the window opens" timeout 60 sh -c \
        "until xdotool search --onlyvisible --name '^Tallyloom\$' 2>/dev/null | grep -q .; do sleep 0.1; done"
    kill "$started" 2>/dev/null; wineserver -k; wait "$started" 2>/dev/null
}
window_opens installed
"$wine" "$installed/Uninstall.exe" /S
wineserver -w
check "uninstaller: nothing left" test ! -e "$installed" -a ! -e "$shortcut"
check "uninstaller: no longer listed" sh -c "! '$wine' reg query '$key' > /dev/null 2>&1"

# The MSI: a silent install per machine, the installed programs run, the next version over it
# (one entry, the new version), an older one refused, and a silent removal that leaves nothing.
msi=$build/Tallyloom-$version-win64.msi
IFS=. read -r major minor patch _ <<< "$version"
next=$major.$minor.$((patch + 1)).0
"$source/tools/package-windows.sh" "$build" "$next" > "$work/next.log" 2>&1
next_msi=$build/Tallyloom-$next-win64.msi
uninstall='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall'
user_shortcut=$WINEPREFIX/drive_c/users/$(id -un)/AppData/Roaming/Microsoft/Windows/Start\ Menu/Programs/Tallyloom.lnk
product_of() { msiinfo export "$1" Property | sed -n 's/^ProductCode\t//p' | tr -d '\r'; }
entries() {  # the keys of installed programs named Tallyloom
    "$wine" reg query "$uninstall" /s 2>/dev/null | tr -d '\r' \
        | awk '/^HKEY/ { key = $0 } /DisplayName.*Tallyloom/ { print key }' | sort -u
}
listed() {  # product code, version: its entry shows the version
    "$wine" reg query "$uninstall\\$1" /v DisplayVersion 2>/dev/null | grep -q "$2"
}
echo "registry before the MSI: $(entries | wc -l) entries named Tallyloom"
check "msi: no larger than the zip and a tenth" test "$(stat -c %s "$msi")" -le \
    "$(($(stat -c %s "$build/Tallyloom-$version-win64.zip") * 11 / 10))"
"$wine" msiexec /i "$msi" /qn
wineserver -w
check "msi: the programs" test -f "$installed/Tallyloom.exe" -a -f "$installed/tallyloom-cli.exe" \
    -a -f "$installed/LICENSE.txt"
# Wine puts a per-machine shortcut in the user's Start menu; Windows in the common one.
check "msi: the shortcut" test -f "$shortcut" -o -f "$user_shortcut"
check "msi: listed with its version" listed "$(product_of "$msi")" "$version"
echo "registry after the install:"; "$wine" reg query "$uninstall\\$(product_of "$msi")" | tr -d '\r'
window_opens msi
check "msi: the installed command line runs" sh -c \
    "'$wine' '$installed/tallyloom-cli.exe' -r 1-3 -n 4 -e 'r^0^' | tr -d '\r' | paste -sd, | grep -qx 'r1,r2,r3,r1'"
"$wine" msiexec /i "$next_msi" /qn
wineserver -w
check "msi: the next version replaces it" sh -c "! '$wine' reg query '$uninstall\\$(product_of "$msi")' > /dev/null 2>&1"
check "msi: the next version listed" listed "$(product_of "$next_msi")" "$next"
check "msi: one entry after the upgrade" test "$(entries | wc -l)" -eq 1
check "msi: the programs after the upgrade" test -f "$installed/Tallyloom.exe"
echo "registry after the upgrade: $(entries | paste -sd' ')"
"$wine" reg query "$uninstall\\$(product_of "$next_msi")" /v DisplayVersion | tr -d '\r' | grep Display
"$wine" msiexec /i "$msi" /qn
check "msi: an older version is refused" test $? -ne 0
wineserver -w
check "msi: still the next version alone" test "$(entries | wc -l)" -eq 1
"$wine" msiexec /x "$next_msi" /qn
wineserver -w
check "msi: nothing left" test ! -e "$installed" -a ! -e "$shortcut" -a ! -e "$user_shortcut"
check "msi: no entry left" test "$(entries | wc -l)" -eq 0
check "msi: no registry key left" sh -c "! '$wine' reg query 'HKLM\Software\Tallyloom' > /dev/null 2>&1"
echo "registry after the removal: $(entries | wc -l) entries named Tallyloom"

# The winget manifest: its three files with the keys winget requires, the MSI's hash and the
# program's version.
winget=$build/winget
id=Tallyloom.Tallyloom
key_of() { sed -n "s/^ *$2: //p" "$winget/$id.$1" | head -n 1 | tr -d "'"; }
check "winget: three files" test -f "$winget/$id.yaml" -a -f "$winget/$id.installer.yaml" \
    -a -f "$winget/$id.locale.en-US.yaml"
for required in yaml:PackageIdentifier yaml:PackageVersion yaml:DefaultLocale yaml:ManifestType \
        installer.yaml:InstallerType installer.yaml:InstallerUrl installer.yaml:InstallerSha256 \
        installer.yaml:ProductCode installer.yaml:Silent locale.en-US.yaml:Publisher \
        locale.en-US.yaml:PackageName locale.en-US.yaml:License locale.en-US.yaml:ShortDescription; do
    check "winget: ${required/:/ has }" test -n "$(key_of "${required%%:*}" "${required#*:}")"
done
check "winget: the MSI's hash" test "$(key_of installer.yaml InstallerSha256)" = \
    "$(sha256sum "$msi" | cut -d' ' -f1 | tr a-f A-F)"
check "winget: the MSI's product code" test "$(key_of installer.yaml ProductCode)" = "$(product_of "$msi")"
check "winget: the program's version" test \
    "$("$wine" "$build/cli/tallyloom-cli.exe" --version | tr -d '\r')" = "tallyloom-cli $(key_of yaml PackageVersion)"
check "winget: installed as wix" test "$(key_of installer.yaml InstallerType)" = wix

grep -h -A3 FAIL "$work/cli.log" "$work/keys.log"
echo "$passed passed, $failed failed"
[[ $failed -eq 0 ]]
