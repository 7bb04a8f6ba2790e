#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds a static Qt and QScintilla for 64-bit Windows with mingw-w64, once, from Debian's source
# packages of the same versions the Linux build uses, into a cache outside the checkout.
# Prints the install prefix. Usage: tools/build-windows-qt.sh [CACHE_DIR]
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
cache=${1:-${XDG_CACHE_HOME:-$HOME/.cache}/tallyloom}
prefix=$cache/qt-6.4.2-win64-static
stamp=$prefix/.complete
if [[ -f $stamp ]]; then
    echo "$prefix"
    exit 0
fi

jobs=$(nproc)
work=$cache/work
mkdir -p "$work"

# The sources come through a private apt state made from this machine's own Debian sources with
# deb-src added, so the system's apt configuration stays as it is.
fetch_sources() {
    local apt_dir=$work/apt
    rm -rf "$apt_dir" && mkdir -p "$apt_dir/sources.list.d" "$apt_dir/lists/partial"
    local file
    for file in /etc/apt/sources.list.d/*.sources; do
        [[ -e $file ]] || continue
        grep -q debian-archive-keyring "$file" || continue
        sed -E 's/^Types:.*/Types: deb-src/' "$file" > "$apt_dir/sources.list.d/$(basename "$file")"
    done
    if [[ -f /etc/apt/sources.list ]]; then
        sed -nE 's/^deb (.*)/deb-src \1/p' /etc/apt/sources.list > "$apt_dir/sources.list"
    else
        : > "$apt_dir/sources.list"
    fi
    local options=(-o "Dir::Etc::SourceList=$apt_dir/sources.list"
        -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d"
        -o "Dir::State::Lists=$apt_dir/lists" -o APT::Sandbox::User=root)
    apt-get "${options[@]}" update -q
    # The very versions the Linux build links, so both builds run the same toolkit.
    local sources
    sources=$(dpkg-query -W -f='${source:Package}=${source:Version} ' qt6-base-dev libqscintilla2-qt6-dev)
    # shellcheck disable=SC2086
    (cd "$work" && apt-get "${options[@]}" source --download-only $sources)
}

unpack() {
    rm -rf "$work/qtbase" "$work/qscintilla"
    (cd "$work" && dpkg-source -x qt6-base_6.4.2*.dsc qtbase > /dev/null)
    (cd "$work" && dpkg-source -x qscintilla2_2.13.3*.dsc qscintilla > /dev/null)
}

build_qt() {
    local build=$work/qtbase-build
    rm -rf "$build" && mkdir -p "$build"
    # Debian's tarball lacks the wintab headers, so tablet events stay off from the first configure.
    (cd "$build" && "$work/qtbase/configure" -prefix "$prefix" -release -static -static-runtime \
        -xplatform win32-g++ -device-option CROSS_COMPILE=x86_64-w64-mingw32- \
        -qt-host-path /usr -nomake examples -nomake tests \
        -no-feature-sql -no-feature-network -no-feature-testlib -no-dbus -no-opengl \
        -no-feature-tabletevent -no-feature-vulkan \
        -qt-zlib -qt-pcre -qt-libpng -qt-libjpeg -qt-freetype -qt-harfbuzz -no-fontconfig \
        -- -G Ninja -DCMAKE_TOOLCHAIN_FILE="$here/../cmake/mingw-w64.cmake" \
        -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake)
    cmake --build "$build" --parallel "$jobs"
    cmake --install "$build"
}

build_qscintilla() {
    local src=$work/qscintilla/src
    (cd "$src" && "$prefix/bin/qmake" CONFIG+=staticlib CONFIG+=release qscintilla.pro \
        && make -j "$jobs" && make install)
}

fetch_sources
unpack
build_qt
build_qscintilla
touch "$stamp"
echo "$prefix"
