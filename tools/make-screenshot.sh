#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the README's picture: the real program under Xvfb after a small run, driven by the
# keyboard, captured with ImageMagick's import. With --without-liberation the window is drawn in
# the face that stands in where Liberation Sans is missing (DejaVu Sans on Debian).
# Usage: tools/make-screenshot.sh [PROGRAM] [OUT.png] [--without-liberation]
set -euo pipefail

program=${1:-build/app/Tallyloom}
out=${2:-docs/screenshot.png}
for tool in Xvfb xdotool import; do
    command -v "$tool" > /dev/null || { echo "$tool is missing (apt-get install xvfb xdotool imagemagick)" >&2; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if [[ "${3:-}" == --without-liberation ]]; then
    cat > "$work/fonts.conf" <<'XML'
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig>
  <include ignore_missing="yes">/etc/fonts/fonts.conf</include>
  <selectfont><rejectfont><glob>*/liberation*</glob></rejectfont></selectfont>
</fontconfig>
XML
    export FONTCONFIG_FILE="$work/fonts.conf"
fi

cat > "$work/drive.sh" <<'DRIVE'
set -euo pipefail
"$1" & pid=$!
trap 'kill $pid 2>/dev/null || true' EXIT
keys() { xdotool key --delay 80 "$@"; sleep 0.4; }
# The shown one: Qt's hidden client leader bears the program's name too.
window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Tallyloom$' | head -n 1)
xdotool windowfocus --sync "$window"; sleep 0.5
keys Tab Return                                   # "Add"
timeout 20 xdotool search --sync --name '^Add Number Range$' > /dev/null
keys 1 Tab 1 2 Tab Return                         # «1-12», "Ok"
xdotool windowfocus --sync "$window"; sleep 0.5
keys Tab Tab                                      # the input pane
xdotool type --delay 60 'INSERT INTO orders (id, month) VALUES (^0:03^, ^0^);'; sleep 0.3
keys Tab Tab 1 2 shift+Tab Return                 # 12 iterations, "Go!"
import -window "$window" -frame "$2"
DRIVE
mkdir -p "$(dirname "$out")"
"$(dirname "$0")/../tests/e2e/xvfb.sh" -s "-screen 0 800x500x24" bash "$work/drive.sh" "$(realpath "$program")" "$(realpath -m "$out")"
echo "wrote $out"
