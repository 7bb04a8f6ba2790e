#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages the build, the tests and the benchmarks need; does nothing when
# all of them are already there. With "windows": what the cross build for Windows and its tests
# under wine need instead.
set -euo pipefail

if [[ ${1:-} == windows ]]; then
    packages=(
        g++-mingw-w64-x86-64-posix cmake ninja-build make dpkg-dev perl python3 wine64
        qt6-base-dev qt6-base-dev-tools libqscintilla2-qt6-dev libgtest-dev
        xvfb xauth xdotool xclip x11-utils nsis zip unzip wixl msitools
    )
else
    packages=(
        g++ cmake make pkg-config clang libclang-rt-14-dev clang-tidy
        qt6-base-dev libqscintilla2-qt6-dev
        libgtest-dev libgmock-dev libbenchmark-dev
        fonts-dejavu-core fonts-liberation2 xvfb xauth xdotool xclip
        dpkg-dev desktop-file-utils appstream lintian x11-utils hyperfine mawk strace
        acl attr time e2fsprogs python3 rpm rpmlint stress-ng dieharder xxd
        at-spi2-core python3-pyatspi dbus dbus-x11 openbox imagemagick orca
    )
fi

missing=()
for package in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] || missing+=("$package")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing: ${missing[*]}"
sudo=()
[[ $(id -u) -eq 0 ]] || sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -q
"${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
