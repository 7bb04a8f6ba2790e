#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The forms of the Windows build for its users, each named with the one version: a portable
# zip, an NSIS installer, a Windows Installer package (MSI) and its winget manifest.
# Usage: tools/package-windows.sh BUILD_DIR [VERSION]
# A VERSION other than the build's makes an MSI alone, of the same files, for the upgrade test.
set -euo pipefail

build=$(realpath "$1")
source=$(cd "$(dirname "$0")/.." && pwd)
built=$(sed -n 's/^#define TALLYLOOM_VERSION "\(.*\)"$/\1/p' "$build/generated/Version.h")
version=${2:-$built}
stage=$build/Tallyloom-$built-win64

# The MSI's UpgradeCode is written in its source; its ProductCode is made from it and the
# version, so that a version always has the same one and each version its own.
msi() {
    local upgrade product
    upgrade=$(sed -n 's/.*UpgradeCode="\([^"]*\)".*/\1/p' "$source/resources/windows/tallyloom.wxs")
    product=$(python3 -c 'import sys, uuid; print("{%s}" % str(uuid.uuid5(uuid.UUID(sys.argv[1]), sys.argv[2])).upper())' \
        "$upgrade" "$version")
    cp "$source/resources/icons/tallyloom.ico" "$build/tallyloom.ico"
    # wixl reads the files by names relative to where it runs.
    (cd "$build" && wixl -a x64 -D Version="$version" -D ProductCode="$product" \
        -D Stage="$(basename "$stage")" -D Icon=tallyloom.ico -o "Tallyloom-$version-win64.msi" \
        "$source/resources/windows/tallyloom.wxs")
    if [[ $version == "$built" ]]; then
        "$source/tools/make-winget.sh" "$build/Tallyloom-$version-win64.msi" "$version" "$product" \
            "{$upgrade}" "$(cat "$build/generated/release-url")" "$build/winget"
    fi
    ls -l "$build/Tallyloom-$version-win64.msi"
}
if [[ $version != "$built" ]]; then
    msi
    exit 0
fi
rm -rf "$stage" && mkdir -p "$stage"
for program in "$build/app/Tallyloom.exe" "$build/cli/tallyloom-cli.exe"; do
    x86_64-w64-mingw32-strip -o "$stage/$(basename "$program")" "$program"
done
cp "$source/LICENSE" "$stage/LICENSE.txt"

(cd "$build" && rm -f "Tallyloom-$version-win64.zip" && zip -q -r -9 "Tallyloom-$version-win64.zip" "$(basename "$stage")")
makensis -V2 -DVERSION="$version" -DSTAGE="$stage" -DOUTFILE="$build/Tallyloom-$version-setup.exe" \
    -DICON="$source/resources/icons/tallyloom.ico" "$source/resources/windows/installer.nsi"
ls -l "$build/Tallyloom-$version-win64.zip" "$build/Tallyloom-$version-setup.exe"
msi
