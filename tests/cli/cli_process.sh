#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# tallyloom-cli as a process: a table of command lines with their exit status, output and
# message, then what -o does to each kind of target, read and write faults injected with strace,
# signals, other users' files, /dev/full, little memory and a reader that goes away. With
# SYSTEM=windows, PROGRAM runs the Windows build (under wine): the portable rows, what -o does
# there, and the same bytes as LINUX_PROGRAM, the Linux build's.
# Usage: cli_process.sh PROGRAM [LINUX_PROGRAM]
set -uo pipefail

cli=$1
linux_cli=${2:-}
# Faults are injected with strace, under which LeakSanitizer cannot work.
traced() { ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 strace -f -o /dev/null "$@"; }
work=$(mktemp -d)
chmod 755 "$work"  # another user's rows below reach into it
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
a range that is no number|-r x-5 -n 3 -e 'v=^0^' -e end|2||tallyloom-cli: -r: 'x-5' is not a range
version|--version|0|tallyloom-cli @VERSION@\n|
a folder as the template|.|1||tallyloom-cli: cannot read '.': Is a directory
-o a folder|-e x -o .|1||tallyloom-cli: cannot write '.': Is a directory
range down|-r 5-3 -n 4 -e '^0^'|0|5\n4\n3\n5\n|
range by steps|-r 0-10/3 -n 5 -e '^0^ ^S0^ ^M0^'|0|0 0 10\n3 0 10\n6 0 10\n9 0 10\n0 0 10\n|
range down by steps|-r 10-1/4 -n 4 -e '^0^'|0|10\n6\n2\n10\n|
range of one value|-r 7-7 -n 2 -e '^0^'|0|7\n7\n|
steps never overflow|-r 2147483640-2147483647/5 -n 3 -e '^0^'|0|2147483640\n2147483645\n2147483640\n|
range with a sign|-r -5-3 -e '^0^'|2||tallyloom-cli: -r: '-5-3' is not a range: write FROM-TO or FROM-TO/STEP in digits
range to a negative|-r 1--5 -e '^0^'|2||tallyloom-cli: -r: '1--5' is not a range: write FROM-TO
range with leading zeros|-r 007-009 -e '^0^'|2||tallyloom-cli: -r: '007-009' is not a range: numbers are written without leading zeros (a format such as ^0:03^ pads)
range in hexadecimal|-r 0x10-0x20 -e '^0^'|2||tallyloom-cli: -r: '0x10-0x20' is not a range
range of a dollar|-r '$a' -e '^0^'|2||tallyloom-cli: -r: '$a' is not a range
range with a plus|-r +5-9 -e '^0^'|2||tallyloom-cli: -r: '+5-9' is not a range
range with a blank|-r ' 5-9' -e '^0^'|2||tallyloom-cli: -r: ' 5-9' is not a range
range without a hyphen|-r 5 -e '^0^'|2||tallyloom-cli: -r: '5' is not a range
range of three numbers|-r 1-2-3 -e '^0^'|2||tallyloom-cli: -r: '1-2-3' is not a range
range with step 0|-r 1-9/0 -e '^0^'|2||tallyloom-cli: -r: '1-9/0' is not a range: the step is at least 1
range past 2147483647|-r 1-2147483648 -e '^0^'|2||tallyloom-cli: -r: '1-2147483648' is not a range: numbers go up to 2147483647
-r before another option|-r 1-3 -r -n 2 -e x|2||tallyloom-cli: -r: a value is missing: -r needs a range such as 1-12
TABLE
)
# The same for what only a POSIX system has: closed streams, /dev/full, /dev/stdout.
posix_cases=$(cat <<'TABLE'
closed standard input|-r 1-2 -n 2 <&-|1||tallyloom-cli: cannot read standard input: Bad file descriptor
a folder as standard input|-r 1-2 < .|1||tallyloom-cli: cannot read standard input: Is a directory
help to a full disk|--help > /dev/full|1||tallyloom-cli: write error: No space left on device
version to a full disk|--version > /dev/full|1||tallyloom-cli: write error: No space left on device
-o /dev/stdout|-r 1-2 -n 2 -e '^0^' -o /dev/stdout|0|1\n2\n|
TABLE
)
run_table() {
    while IFS='|' read -r name arguments status expected message; do
        eval "\"$cli\" $arguments" > "$work/out" 2> "$work/err" < /dev/null
        actual=$?
        check "$name: status $actual" "[[ $actual -eq $status ]]"
        check "$name: output" "cmp -s \"$work/out\" <(printf '%b' \"\${expected//@VERSION@/$VERSION}\")"
        check "$name: message «$(head -c 200 "$work/err")»" "[[ -z \"\$message\" && ! -s \"$work/err\" || -n \"\$message\" && \"\$(cat \"$work/err\")\" == \"\$message\"* ]]"
    done <<< "$1"
}
run_table "$cases"

# The template from standard input and from a file, with every kind of line end.
printf 'a^0^\r\nb^0^\rc^0^\n' > "$work/template"
check "template from standard input" "[[ \$(\"$cli\" -r 1-2 -n 2 < \"$work/template\" | tr '\n' ' ') == 'a1 b1 c1 a2 b2 c2 ' ]]"
check "template from a file" "[[ \$(\"$cli\" -r 1-2 -n 2 \"$work/template\" | tr '\n' ' ') == 'a1 b1 c1 a2 b2 c2 ' ]]"
check "help" "\"$cli\" --help | grep -q '^Usage: tallyloom-cli'"

"$cli" -r 1-1000000000 -n 2000000000 -e '^0^' 2> "$work/err" | head -n 2 > "$work/out"
check "| head: first lines" "[[ \$(tr '\n' ' ' < \"$work/out\") == '1 2 ' ]]"
check "| head: quiet" "[[ ! -s \"$work/err\" ]]"

if [[ ${SYSTEM:-linux} == windows ]]; then
    # The bytes are the Linux build's, whatever the console: line ends, UTF-8, a template file.
    printf 'a^0^\r\nb ü ^1:03^\n' > "$work/mixed.template"
    for arguments in "-r 1-100000 -n 100000 -e ^0^" "-r 1-3 -n 4 -e 'ü ^0^' --crlf" \
        "-r 0-10/3 -r 9-1 -n 7 $work/mixed.template" "-r 7-12 -n 6 -e '^0:#06x^|^0:*<5b^'"; do
        eval "\"$cli\" $arguments" > "$work/windows.out"
        eval "\"$linux_cli\" $arguments" > "$work/linux.out"
        check "same bytes as Linux: $arguments" "cmp -s \"$work/windows.out\" \"$work/linux.out\""
    done
    echo old > "$work/out.txt"
    "$cli" -r 1-3 -n 3 -e '^0^' -o "$work/out.txt"
    check "-o replaces a file" "[[ \$(tr '\n' ' ' < \"$work/out.txt\") == '1 2 3 ' ]]"
    "$cli" -r 1-3 -n 3 -e '^0^' -o "$work/new.txt"
    check "-o writes a new file" "[[ \$(tr '\n' ' ' < \"$work/new.txt\") == '1 2 3 ' ]]"
    (cd "$work" && "$cli" -e x -o NUL)
    check "-o NUL: the device, written in place" "[[ ! -e \"$work/NUL\" ]]"
    check "-o leaves no temporary file" "[[ \$(ls -A \"$work\" | grep -c '^\\.') -eq 0 ]]"
    echo "$passed passed, $failed failed"
    [[ $failed -eq 0 ]]
    exit
fi
run_table "$posix_cases"

# -o replaces the file only once the run has finished.
echo old > "$work/out.txt"
traced -e trace=write -e inject=write:error=ENOSPC:when=2 \
    "$cli" -r 1-9 -n 100000 -e 'v=^0^' -o "$work/out.txt" 2> "$work/err"
check "-o after an error leaves the file" "[[ \$(cat \"$work/out.txt\") == old ]]"
check "-o after an error: message" "[[ \$(cat \"$work/err\") == \"tallyloom-cli: cannot write '$work/out.txt': No space left on device\" ]]"
"$cli" -r 1-100000000 -n 2000000000 -e '^0^' -o "$work/out.txt" & pid=$!
sleep 0.5; kill -9 "$pid"; wait "$pid" 2> /dev/null
check "-o after SIGKILL leaves the file" "[[ \$(cat \"$work/out.txt\") == old ]]"
check "-o leaves no temporary file" "[[ \$(ls \"$work\" | grep -c out.txt) -eq 1 ]]"
"$cli" -r 1-3 -n 3 -e '^0^' -o "$work/out.txt"
check "-o writes the file" "[[ \$(cat \"$work/out.txt\" | tr '\n' ' ') == '1 2 3 ' ]]"

# -o: a link stays a link and its target gets the output; a pipe and a device are written in
# place; a new file gets 0666 less the umask, a replaced one keeps its mode.
echo old > "$work/target"
ln -s target "$work/link"
"$cli" -e new -o "$work/link"
check "-o a link: still a link" "[[ -L \"$work/link\" && \$(cat \"$work/target\") == new ]]"
mkfifo "$work/fifo"
cat "$work/fifo" > "$work/from-fifo" & reader=$!
"$cli" -r 1-3 -n 3 -e '^0^' -o "$work/fifo"
wait "$reader"
check "-o a pipe: written in place" "[[ -p \"$work/fifo\" && \$(tr '\n' ' ' < \"$work/from-fifo\") == '1 2 3 ' ]]"
(umask 027 && "$cli" -e x -o "$work/new-file")
check "-o a new file: 0666 less the umask" "[[ \$(stat -c %a \"$work/new-file\") == 640 ]]"
chmod 604 "$work/target"
"$cli" -e x -o "$work/target"
check "-o a file: keeps its mode" "[[ \$(stat -c %a \"$work/target\") == 604 ]]"

# Faults no ordinary command line reaches, injected: a read error in the middle of the template,
# and a system without /proc, where the output goes through a named temporary.
yes 'line ^0^' | head -n 100000 > "$work/big.template"
echo old > "$work/out.txt"
traced -P "$work/big.template" -e trace=read -e inject=read:error=EIO:when=8 \
    "$cli" -r 1-3 "$work/big.template" -o "$work/out.txt" 2> "$work/err"
status=$?
check "read error: status $status" "[[ $status -eq 1 ]]"
check "read error: message" "[[ \$(cat \"$work/err\") == \"tallyloom-cli: cannot read '$work/big.template': Input/output error\" ]]"
check "read error: -o untouched" "[[ \$(cat \"$work/out.txt\") == old ]]"
without_proc() {
    traced -e trace=access -e inject=access:error=ENOENT "$@"
}
(umask 022 && without_proc "$cli" -e x -o "$work/named")
check "named temporary: the file, 0644" "[[ \$(cat \"$work/named\") == x && \$(stat -c %a \"$work/named\") == 644 ]]"
for signal in INT TERM HUP; do
    echo old > "$work/out.txt"
    # A background job starts with SIGINT ignored; python gives the program the default back.
    python3 -c 'import os, signal, sys; signal.signal(signal.SIGINT, signal.SIG_DFL); os.execvp(sys.argv[1], sys.argv[1:])' \
        env "ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
        strace -o /dev/null -e trace=access -e inject=access:error=ENOENT \
        "$cli" -r 1-100000000 -n 2000000000 -e '^0^' -o "$work/out.txt" & tracer=$!
    sleep 0.5
    check "SIG$signal: a hidden temporary while running" "[[ -n \$(find \"$work\" -name '.out.txt.*') ]]"
    pkill -"$signal" -P "$tracer" -x tallyloom-cli
    wait "$tracer" 2> /dev/null
    check "SIG$signal: the old file, no temporary" "[[ \$(cat \"$work/out.txt\") == old && -z \$(find \"$work\" -name '.out.txt.*') ]]"
done

# Targets the user may not write fail before the run, which would otherwise write for a long
# time first. As root they are tried as another user.
as_user=()
if [[ $(id -u) -eq 0 ]]; then
    as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
    mkdir -m 1777 "$work/sticky" && echo theirs > "$work/sticky/theirs"
    chown 1:1 "$work/sticky/theirs" && chmod 666 "$work/sticky/theirs"
fi
mkdir -m 555 "$work/locked"
echo kept > "$work/read-only" && chmod 444 "$work/read-only"
targets=("$work/locked/new" "$work/read-only")
[[ -d "$work/sticky" ]] && targets+=("$work/sticky/theirs")
for target in "${targets[@]}"; do
    timeout 10 "${as_user[@]}" "$cli" -r 1-100000000 -n 2000000000 -e '^0^' -o "$target" 2> "$work/err"
    status=$?
    check "-o ${target#"$work/"}: status $status before the run" "[[ $status -eq 1 ]]"
    check "-o ${target#"$work/"}: message «$(cat "$work/err")»" "grep -q -E \"^tallyloom-cli: cannot write '.*': (Permission denied|Operation not permitted)\\\$\" \"$work/err\""
done
if [[ $(id -u) -eq 0 ]]; then
    "$cli" -e x -o /dev/null
    check "-o /dev/null as root: still the device" "[[ -c /dev/null ]]"
    echo old > "$work/owned" && chown 1:1 "$work/owned"
    "$cli" -e x -o "$work/owned"
    check "-o as root: the file keeps its owner" "[[ \$(stat -c %u:%g \"$work/owned\") == 1:1 ]]"
else
    echo "SKIPPED: -o /dev/null and a replaced file's owner: they need root"
fi

if [[ ${ADDRESS_SANITIZER:-OFF} == OFF ]]; then
    prlimit --as=6000000 "$cli" -r 1-3 -n 2 -e x > /dev/null 2> "$work/err"
    status=$?
    check "little memory: status $status" "[[ $status -eq 0 || $status -eq 1 && \$(cat \"$work/err\") == 'tallyloom-cli: out of memory' ]]"
else
    echo "SKIPPED: little memory: AddressSanitizer reserves more address space than the limit"
fi

"$cli" -r 1-9 -n 100000 -e line > /dev/full 2> "$work/err"
status=$?
check "/dev/full: status $status" "[[ $status -eq 1 ]]"
check "/dev/full: message" "[[ \$(cat \"$work/err\") == 'tallyloom-cli: write error: No space left on device' ]]"

echo "$passed passed, $failed failed"
[[ $failed -eq 0 ]]
