#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# tallyloom-cli as a process: a table of command lines with their exit status, output and
# message, then -o after an error and a kill, /dev/full, and a reader that goes away.
# Usage: cli_process.sh PROGRAM
set -uo pipefail

cli=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
passed=0
failed=0
check() {  # name, condition
    if eval "$2"; then passed=$((passed + 1)); else failed=$((failed + 1)); echo "FAIL: $1"; fi
}

# name | arguments (eval'd) | status | standard output | start of standard error
cases=$(cat <<'TABLE'
counts and wraps|-r 1-3 -n 4 -e 'item ^0^ of ^M0^' -e --|0|item 1 of 3\n--\nitem 2 of 3\n--\nitem 3 of 3\n--\nitem 1 of 3\n--\n|
formats|-r 7-12 -e 'id^0:03^ [^0:*>4^] ^0:#06x^ ^0:#o^ [^0:3z^]'|0|id007 [***7] 0x0007 0o7 []\n|
attached values|-r1-2 --iterations=2 --line='^0^'|0|1\n2\n|
zero iterations|-r 1-3 -n 0 -e x|0||
crlf|-r 1-2 -n 2 -e '^0^' --crlf|0|1\r\n2\r\n|
unknown option|--frobnicate|2||tallyloom-cli: unknown option '--frobnicate'
bad count|-n x -e a|2||tallyloom-cli: -n: 'x' is not a whole number from 0 to 2147483647
count too large|-n 2147483648 -e a|2||tallyloom-cli: -n: '2147483648' is not a whole number
negative count|-n -1 -e a|2||tallyloom-cli: -n: '-1' is not a whole number
missing value|-r|2||tallyloom-cli: -r: a value is missing
missing file|no-such-template|2||tallyloom-cli: cannot read 'no-such-template': No such file or directory
both -e and a file|-e a template|2||tallyloom-cli: give the template with -e or in a file, not both
conversion error keeps finished passes|-r x-5 -n 3 -e 'v=^0^' -e end|1|v=x\nend\n|tallyloom-cli: 'x' is not a valid integer value
version|--version|0|tallyloom-cli @VERSION@\n|
TABLE
)
while IFS='|' read -r name arguments status expected message; do
    eval "\"$cli\" $arguments" > "$work/out" 2> "$work/err" < /dev/null
    actual=$?
    check "$name: status $actual" "[[ $actual -eq $status ]]"
    check "$name: output" "cmp -s \"$work/out\" <(printf '%b' \"\${expected//@VERSION@/$VERSION}\")"
    check "$name: message «$(head -c 200 "$work/err")»" "[[ -z \"\$message\" && ! -s \"$work/err\" || -n \"\$message\" && \"\$(cat \"$work/err\")\" == \"\$message\"* ]]"
done <<< "$cases"

# The template from standard input and from a file, with every kind of line end.
printf 'a^0^\r\nb^0^\rc^0^\n' > "$work/template"
check "template from standard input" "[[ \$(\"$cli\" -r 1-2 -n 2 < \"$work/template\" | tr '\n' ' ') == 'a1 b1 c1 a2 b2 c2 ' ]]"
check "template from a file" "[[ \$(\"$cli\" -r 1-2 -n 2 \"$work/template\" | tr '\n' ' ') == 'a1 b1 c1 a2 b2 c2 ' ]]"
check "help" "\"$cli\" --help | grep -q '^Usage: tallyloom-cli'"

# -o replaces the file only once the run has finished.
echo old > "$work/out.txt"
"$cli" -r x-5 -n 3 -e 'v=^0^' -o "$work/out.txt" 2> /dev/null
check "-o after an error leaves the file" "[[ \$(cat \"$work/out.txt\") == old ]]"
"$cli" -r 1-100000000 -n 2000000000 -e '^0^' -o "$work/out.txt" & pid=$!
sleep 0.5; kill -9 "$pid"; wait "$pid" 2> /dev/null
check "-o after SIGKILL leaves the file" "[[ \$(cat \"$work/out.txt\") == old ]]"
check "-o leaves no temporary file" "[[ \$(ls \"$work\" | grep -c out.txt) -eq 1 ]]"
"$cli" -r 1-3 -n 3 -e '^0^' -o "$work/out.txt"
check "-o writes the file" "[[ \$(cat \"$work/out.txt\" | tr '\n' ' ') == '1 2 3 ' ]]"

"$cli" -r 1-9 -n 100000 -e line > /dev/full 2> "$work/err"
status=$?
check "/dev/full: status $status" "[[ $status -eq 1 ]]"
check "/dev/full: message" "[[ \$(cat \"$work/err\") == 'tallyloom-cli: write error: No space left on device' ]]"

"$cli" -r 1-1000000000 -n 2000000000 -e '^0^' 2> "$work/err" | head -n 2 > "$work/out"
check "| head: first lines" "[[ \$(tr '\n' ' ' < \"$work/out\") == '1 2 ' ]]"
check "| head: quiet" "[[ ! -s \"$work/err\" ]]"

echo "$passed passed, $failed failed"
[[ $failed -eq 0 ]]
