#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build into a temporary DESTDIR and checks what lands where, validates the desktop
# entry and the AppStream metainfo, then builds the Debian package and reads its contents.
# Usage: check_install.sh BUILD_DIR
set -euo pipefail

build=$1
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

DESTDIR="$root/dest" cmake --install "$build" --prefix /usr > /dev/null

expected="usr/bin/Tallyloom
usr/bin/tallyloom-cli
usr/share/applications/org.tallyloom.Tallyloom.desktop
usr/share/icons/hicolor/16x16/apps/org.tallyloom.Tallyloom.png
usr/share/icons/hicolor/32x32/apps/org.tallyloom.Tallyloom.png
usr/share/icons/hicolor/scalable/apps/org.tallyloom.Tallyloom.svg
usr/share/man/man1/tallyloom-cli.1
usr/share/metainfo/org.tallyloom.Tallyloom.metainfo.xml"
installed=$(cd "$root/dest" && find . -type f | sed 's#^\./##' | sort)
[[ "$installed" == "$expected" ]] || fail "installed files differ:"$'\n'"$installed"

desktop-file-validate "$root/dest/usr/share/applications/org.tallyloom.Tallyloom.desktop" \
    || fail "desktop entry"
appstreamcli validate --no-net "$root/dest/usr/share/metainfo/org.tallyloom.Tallyloom.metainfo.xml" \
    || fail "metainfo"

(cd "$root" && cpack --config "$(cd "$build" && pwd)/CPackConfig.cmake" -B "$root/package" > /dev/null) \
    || fail "cpack"
deb=$(ls "$root"/package/tallyloom_1.0.0.0_*.deb) || fail "no package built"
contents=$(dpkg-deb -c "$deb")
echo "$contents"
for file in $expected; do
    grep -q " \./$file\$" <<< "$contents" || fail "$file is not in the package"
done
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for library in libqt6widgets6 libqscintilla2-qt6; do
    grep -q "$library" <<< "$depends" || fail "the package does not depend on $library"
done
echo "1 passed, 0 failed"
