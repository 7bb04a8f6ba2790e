#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The two forms of the Windows build for its users: a portable zip and an NSIS installer, both
# named with the one version. Usage: tools/package-windows.sh BUILD_DIR
set -euo pipefail

build=$(realpath "$1")
source=$(cd "$(dirname "$0")/.." && pwd)
version=$(sed -n 's/^#define TALLYLOOM_VERSION "\(.*\)"$/\1/p' "$build/generated/Version.h")
stage=$build/Tallyloom-$version-win64
rm -rf "$stage" && mkdir -p "$stage"
for program in "$build/app/Tallyloom.exe" "$build/cli/tallyloom-cli.exe"; do
    x86_64-w64-mingw32-strip -o "$stage/$(basename "$program")" "$program"
done
cp "$source/LICENSE" "$stage/LICENSE.txt"

(cd "$build" && rm -f "Tallyloom-$version-win64.zip" && zip -q -r -9 "Tallyloom-$version-win64.zip" "$(basename "$stage")")
makensis -V2 -DVERSION="$version" -DSTAGE="$stage" -DOUTFILE="$build/Tallyloom-$version-setup.exe" \
    -DICON="$source/resources/icons/tallyloom.ico" "$source/resources/windows/installer.nsi"
ls -l "$build/Tallyloom-$version-win64.zip" "$build/Tallyloom-$version-setup.exe"
