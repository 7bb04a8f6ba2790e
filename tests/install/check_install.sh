#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build into a temporary DESTDIR and checks what lands where, validates the desktop
# entry and the AppStream metainfo, checks that the installed program's window carries the
# class its desktop entry names, then builds the Debian package and the RPM, reads their contents,
# runs lintian and rpmlint on them and installs the RPM into a scratch root.
# Usage: check_install.sh BUILD_DIR VERSION
set -euo pipefail

build=$1
version=$2
root=$(mktemp -d)
trap 'kill "${pid:-}" 2>/dev/null || true; rm -rf "$root"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

DESTDIR="$root/dest" cmake --install "$build" --prefix /usr > /dev/null

icons=""
for size in 16 32 48 64 128 256; do
    icons+="usr/share/icons/hicolor/${size}x${size}/apps/org.tallyloom.Tallyloom.png"$'\n'
done
expected=$(sort <<< "usr/bin/Tallyloom
usr/bin/tallyloom-cli
usr/share/applications/org.tallyloom.Tallyloom.desktop
usr/share/bash-completion/completions/tallyloom-cli
usr/share/doc/tallyloom/changelog.gz
usr/share/doc/tallyloom/copyright
${icons}usr/share/icons/hicolor/scalable/apps/org.tallyloom.Tallyloom.svg
usr/share/man/man1/Tallyloom.1.gz
usr/share/man/man1/tallyloom-cli.1.gz
usr/share/metainfo/org.tallyloom.Tallyloom.metainfo.xml
usr/share/fish/vendor_completions.d/tallyloom-cli.fish
usr/share/zsh/vendor-completions/_tallyloom-cli")
installed=$(cd "$root/dest" && find . -type f | sed 's#^\./##' | sort)
[[ "$installed" == "$expected" ]] || fail "installed files differ:"$'\n'"$installed"

desktop="$root/dest/usr/share/applications/org.tallyloom.Tallyloom.desktop"
desktop-file-validate "$desktop" || fail "desktop entry"
metainfo="$root/dest/usr/share/metainfo/org.tallyloom.Tallyloom.metainfo.xml"
appstreamcli validate --no-net "$metainfo" || fail "metainfo"
grep -q "<release version=\"$version\"" "$metainfo" || fail "the metainfo's release is not $version"
[[ "$("$root/dest/usr/bin/tallyloom-cli" --version)" == "tallyloom-cli $version" ]] \
    || fail "tallyloom-cli --version is not $version"

# The window's class must be the one the desktop entry names, or the task bar cannot tie the
# two together.
wm_class=$(grep '^StartupWMClass=' "$desktop" | cut -d= -f2)
"$(dirname "$0")/../e2e/xvfb.sh" bash -c '
    "$1" & pid=$!
    # Only the shown window: Qt names its hidden client leader after the program too, without a
    # class, and under AddressSanitizer that one was at times the first found.
    id=$(timeout 60 xdotool search --sync --onlyvisible --name "^Tallyloom\$" | head -n 1)
    xprop -id "$id" WM_CLASS
    kill $pid' _ "$root/dest/usr/bin/Tallyloom" > "$root/wm_class" 2>/dev/null
cat "$root/wm_class"
grep -q "WM_CLASS(STRING) = \"Tallyloom\", \"$wm_class\"" "$root/wm_class" \
    || fail "the window's class is not «$wm_class»"

(cd "$root" && cpack --config "$(cd "$build" && pwd)/CPackConfig.cmake" -B "$root/package" > /dev/null) \
    || fail "cpack"
deb=$(ls "$root"/package/tallyloom_"$version"_*.deb) || fail "no package built"
contents=$(dpkg-deb -c "$deb")
echo "$contents"
for file in $expected; do
    grep -q " \./$file\$" <<< "$contents" || fail "$file is not in the package"
done
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for package in libqt6widgets6 libqscintilla2-qt6 fonts-liberation2; do
    grep -q "$package" <<< "$depends" || fail "the package does not depend on $package"
done

# The project has no public mail address, so the maintainer's is a placeholder: lintian's tags
# for that are the only ones allowed.
lintian --fail-on error,warning --suppress-tags bogus-mail-host,bogus-mail-host-in-debian-changelog \
    "$deb" || fail "lintian"

# The RPM: the same files where Fedora has them, rpmlint with no error and only the warnings
# the README explains, and the command line run from a scratch root it was installed into.
rpm=$(ls "$root"/package/tallyloom-"$version"-1.*.rpm) || fail "no RPM built"
rpm_files=$(rpm -qpl "$rpm")
echo "$rpm_files"
rpm_expected=$(sed -e 's#zsh/vendor-completions#zsh/site-functions#' \
    -e 's#usr/share/doc/tallyloom/copyright#usr/share/licenses/tallyloom/LICENSE#' \
    -e '/usr\/share\/doc\/tallyloom\/changelog/d' <<< "$expected")
for file in $rpm_expected; do
    grep -qx "/$file" <<< "$rpm_files" || fail "$file is not in the RPM"
done
! grep -q '^/usr/share/doc' <<< "$rpm_files" || fail "the RPM holds Debian's documents"
requires=$(rpm -qpR "$rpm")
for library in libQt6Widgets.so.6 libqscintilla2_qt6.so.15; do
    grep -q "^$library" <<< "$requires" || fail "the RPM does not require $library"
done
source=$(cd "$(dirname "$0")/../.." && pwd)
rpmlint -c "$source/resources/rpm/rpmlint.toml" "$rpm" > "$root/rpmlint" || true
cat "$root/rpmlint"
grep -q ' 0 errors' "$root/rpmlint" || fail "rpmlint finds errors"
unexplained=$(grep ': W: ' "$root/rpmlint" \
    | grep -Ev ': W: (no-url-tag|no-manual-page-for-binary|invalid-license)( |$)' || true)
[[ -z $unexplained ]] || fail "rpmlint warns: $unexplained"
rpm --root "$root/rpm-root" --initdb
rpm --root "$root/rpm-root" -i --nodeps --noscripts "$rpm" || fail "the RPM does not install"
[[ "$("$root/rpm-root/usr/bin/tallyloom-cli" -r 1-3 -n 4 -e 'r^0^')" == $'r1\nr2\nr3\nr1' ]] \
    || fail "tallyloom-cli installed from the RPM does not run"
rpm --root "$root/rpm-root" -q tallyloom | grep -q "tallyloom-$version-1" \
    || fail "the RPM's database does not list the package"
echo "1 passed, 0 failed"
