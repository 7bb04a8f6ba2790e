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

# The rows run in a child bounded in time, so that this shell outlives it and removes what it
# left even when the rows hang: CTest's own timeout would kill the shell with no clean-up. Every
# run a row means to stop is bounded in size too, so a missed signal costs megabytes.
if [[ -z ${CLI_PROCESS_WORK:-} ]]; then
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    chmod 755 "$work"  # another user's rows below reach into it
    CLI_PROCESS_WORK=$work timeout -k 10 "${CLI_PROCESS_SECONDS:-540}" "$0" "$@"
    status=$?
    [[ $status -eq 124 ]] && echo "FAIL: the rows did not finish in ${CLI_PROCESS_SECONDS:-540} s"
    pkill -KILL -f "$work" 2> /dev/null
    exit "$status"
fi
work=$CLI_PROCESS_WORK

# Faults are injected with strace, under which LeakSanitizer cannot work.
traced() { ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 strace -f -o /dev/null "$@"; }
# As on a system without /proc, where the output goes through a named temporary.
without_proc() {
    traced -e trace=access -e inject=access:error=ENOENT "$@"
}
# Polls `condition` (eval'd) until it holds, for at most 30 s.
wait_for() {
    local deadline=$((SECONDS + 30))
    until eval "$1"; do
        ((SECONDS < deadline)) || return 1
        sleep 0.05
    done
}
passed=0
failed=0
check() {  # name, condition
    if eval "$2"; then passed=$((passed + 1)); else failed=$((failed + 1)); echo "FAIL: $1"; fi
}

# name | arguments (eval'd) | status | standard output | start of standard error
cases=$(cat <<'TABLE'
counts and wraps|-r 1-3 -n 4 -e 'item ^0^ of ^M0^' -e --|0|item 1 of 3\n--\nitem 2 of 3\n--\nitem 3 of 3\n--\nitem 1 of 3\n--\n|
formats|-r 7-12 -e 'id^0:03^ [^0:*>4^] ^0:#06x^ ^0:#o^ [^0:3z^]'|0|id007 [***7] 0x0007 0o7 []\n|
computed fields and letters|-r 3-9 -r 0-99 -n 3 -e '^-0+10^ ^0:A^ ^0*5+100:05^ ^1/2^ [^0/0^] [^0 * 5^]'|0|7 D 00115 0 [] []\n6 E 00120 0 [] []\n5 F 00125 1 [] []\n|
lists, dates and Roman numerals|-r 0-99 -n 2 -e '^0:[a,b]^ ^0+1:R^ ^0:@2024-01-31m^ ^0:@2024-01-01w %a^'|0|a I 2024-01-31 Mon\nb II 2024-02-29 Mon\n|
attached values|-r1-2 --iterations=2 --line='^0^'|0|1\n2\n|
zero iterations|-r 1-3 -n 0 -e x|0||
crlf|-r 1-2 -n 2 -e '^0^' --crlf|0|1\r\n2\r\n|
unknown option|--frobnicate|2||tallyloom-cli: unknown option '--frobnicate'
bad count|-n x -e a|2||tallyloom-cli: -n: 'x' is not a whole number from 0 to 2147483647
count too large|-n 2147483648 -e a|2||tallyloom-cli: -n: '2147483648' is not a whole number
negative count|-n -1 -e a|2||tallyloom-cli: -n: '-1' is not a whole number
count with a leading zero|-n 01 -e a|2||tallyloom-cli: -n: '01' is not a whole number
a second -o|-e x -o first -o second|2||tallyloom-cli: -o: may be given only once
a second -n|-n 2 --iterations 3 -e x|2||tallyloom-cli: --iterations: may be given only once
a second switch|--crlf --crlf -e x|2||tallyloom-cli: --crlf: may be given only once
an empty template name|''|2||tallyloom-cli: the template file name is empty
a line break in a value|-r $'1-2\n' -e x|2||tallyloom-cli: -r: '1-2\n' is not a range
a switch with a value|--crlf=yes -e x|2||tallyloom-cli: unknown option '--crlf=yes'
missing value|-r|2||tallyloom-cli: -r: a value is missing
missing file|no-such-template|2||tallyloom-cli: cannot open 'no-such-template': No such file or directory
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
seeded dice|--seed 42 -r 1-6 -r 1-6 -n 5 -e '^?0^ ^?1^'|0|3 1\n6 5\n3 2\n1 1\n5 4\n|
seeded shuffle of the largest range|--seed=18446744073709551615 -r 0-2147483647 -n 2 -e '^~0:#x^ ^?0^'|0|0x3cec3046 786498899\n0x101e5243 1590866757\n|
a seed and no draw|--seed 5 -r 1-3 -n 2 -e '^0^'|0|1\n2\n|
a seed that is no number|--seed abc -e x|2||tallyloom-cli: --seed: 'abc' is not a whole number from 0 to 18446744073709551615
a negative seed|--seed -1 -e x|2||tallyloom-cli: --seed: '-1' is not a whole number
a seed with a fraction|--seed 1.5 -e x|2||tallyloom-cli: --seed: '1.5' is not a whole number
an empty seed|--seed '' -e x|2||tallyloom-cli: --seed: '' is not a whole number
a seed past 64 bits|--seed 18446744073709551616 -e x|2||tallyloom-cli: --seed: '18446744073709551616' is not a whole number
a second seed|--seed 1 --seed 1 -e x|2||tallyloom-cli: --seed: may be given only once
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
# Every option of the help is in the manual page, as roff writes it.
page=$(dirname "$0")/../../cli/tallyloom-cli.1
for option in $("$cli" --help | grep -oE '^ +(-[a-z], )?--[a-z]+' | grep -oE -- '-[-a-z]+'); do
    check "the manual page names $option" "grep -qF -- '${option//-/\\-}' '$page'"
done

"$cli" -r 1-10000000 -n 10000000 -e '^0^' 2> "$work/err" | head -n 2 > "$work/out"
check "| head: first lines" "[[ \$(tr '\n' ' ' < \"$work/out\") == '1 2 ' ]]"
check "| head: quiet" "[[ ! -s \"$work/err\" ]]"
if [[ ${SYSTEM:-linux} == linux ]]; then
    "$cli" -r 1-10000000 -n 10000000 -e '^0^' | head -n 1 > /dev/null
    status=${PIPESTATUS[0]}
    check "| head: ended by SIGPIPE, as the shell shows it: $status" "[[ $status -eq 141 ]]"
fi

if [[ ${SYSTEM:-linux} == linux ]]; then
    # The bash completion made from the table of options, asked as bash asks it: a word typed so
    # far, the words before it.
    completion=$(cd "$(dirname "$cli")" && pwd)/completions/bash/tallyloom-cli
    mkdir "$work/completing" && touch "$work/completing/template.txt"
    complete_words() {  # the words of a command line, the last one being typed
        (cd "$work/completing" && bash -c 'source "$1"; shift; COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1))
            _tallyloom_cli; printf "%s\n" "${COMPREPLY[@]}"' - "$completion" "$@")
    }
    check "bash completes --it to --iterations" "[[ \$(complete_words tallyloom-cli --it) == --iterations ]]"
    # as many words as --help names options: -x and --name
    names=$("$cli" --help | grep -E '^ +-' | cut -c1-25 | grep -oE '(^|[ ,])--?[a-z]+' | wc -l)
    check "bash completes every option ($names)" "[[ \$(complete_words tallyloom-cli - | wc -l) -eq $names ]]"
    check "bash completes -o with a file" "[[ \$(complete_words tallyloom-cli -o templ) == template.txt ]]"
    check "bash completes no file for -n" "[[ -z \$(complete_words tallyloom-cli -n templ) ]]"
    check "bash completes the template file" "[[ \$(complete_words tallyloom-cli -r 1-3 te) == template.txt ]]"
    touch "$work/completing/my rows.txt"
    check "bash completes a name with a blank whole" "[[ \$(complete_words tallyloom-cli -o my) == 'my rows.txt' ]]"
fi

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
    # The facts Windows has, decided by the same rules: a read-only file and a missing folder
    # are refused before the run, and leave the file and no temporary.
    echo kept > "$work/read-only.txt" && chmod 444 "$work/read-only.txt"
    for target in read-only.txt missing/new.txt; do
        "$cli" -r 1-1000000 -n 1000000 -e '^0^' -o "$work/$target" 2> "$work/err"
        status=$?
        check "-o $target: refused, status $status «$(cat "$work/err")»" "[[ $status -eq 1 ]] && grep -q \"^tallyloom-cli: cannot write '.*$target': .\" \"$work/err\""
    done
    check "-o a read-only file: kept" "[[ \$(cat \"$work/read-only.txt\") == kept ]]"
    (cd "$work" && "$cli" -e x -o NUL)
    check "-o NUL: the device, written in place" "[[ ! -e \"$work/NUL\" ]]"
    check "-o leaves no temporary file" "[[ \$(ls -A \"$work\" | grep -c '^\\.') -eq 0 ]]"
    # A process that is killed runs no handler of its own ("End task"): the temporary is
    # deleted as the system closes its handle. 500 MB at the most, should the kill be missed.
    for signal in TERM KILL; do
        echo old > "$work/out.txt"
        "$cli" -r 1-9 -n 250000000 -e x -o "$work/out.txt" & runner=$!
        check "SIG$signal under wine: a temporary while running" "wait_for '[[ -n \$(find \"$work\" -name \".out.txt.*\") ]]'"
        kill -"$signal" "$runner"
        wait "$runner" 2> /dev/null
        check "SIG$signal under wine: the old file, no temporary" "wait_for '[[ -z \$(find \"$work\" -name \".out.txt.*\") ]]' && [[ \$(cat \"$work/out.txt\") == old ]]"
    done
    echo "$passed passed, $failed failed"
    [[ $failed -eq 0 ]]
    exit
fi
run_table "$posix_cases"

# -o replaces the file only once the run has finished. The fault comes well into the run: a
# sanitizer build writes a few bytes to a pipe of its own when it first checks a virtual call.
echo old > "$work/out.txt"
traced -e trace=write -e inject=write:error=ENOSPC:when=30 \
    "$cli" -r 1-9 -n 3000000 -e 'v=^0^' -o "$work/out.txt" 2> "$work/err"
check "-o after an error leaves the file" "[[ \$(cat \"$work/out.txt\") == old ]]"
check "-o after an error: message" "[[ \$(cat \"$work/err\") == \"tallyloom-cli: cannot write '$work/out.txt': No space left on device\" ]]"
check "-o after an error: no temporary" "[[ \$(ls -A \"$work\" | grep -c out.txt) -eq 1 ]]"
# A file size limit (`ulimit -f`) fails the write, with a message, instead of ending the program
# by SIGXFSZ; the old file stays and no temporary is left, with or without /proc.
for how in "" without_proc; do
    echo old > "$work/out.txt"
    (ulimit -f 8 && $how "$cli" -r 1-9 -n 100000 -e 'v=^0^' -o "$work/out.txt" 2> "$work/err")
    status=$?
    check "ulimit -f ${how:+($how) }-o: status $status, the old file" "[[ $status -eq 1 && \$(cat \"$work/out.txt\") == old ]]"
    check "ulimit -f ${how:+($how) }-o: message «$(cat "$work/err")»" "[[ \$(cat \"$work/err\") == \"tallyloom-cli: cannot write '$work/out.txt': File too large\" ]]"
    check "ulimit -f ${how:+($how) }-o: no temporary" "[[ \$(ls -A \"$work\" | grep -c out.txt) -eq 1 ]]"
done
(ulimit -f 8 && "$cli" -r 1-9 -n 100000 -e 'v=^0^' > "$work/limited" 2> "$work/err")
status=$?
check "ulimit -f on standard output: status $status" "[[ $status -eq 1 && \$(cat \"$work/err\") == 'tallyloom-cli: write error: File too large' ]]"
# A run that a signal is to end: every write waits a second, so it is still going when the
# signal comes, and a missed one ends in seconds with 2 MB written. Python gives back the default
# action of the signals that a background job (or Python itself) ignores. Sets $tracer, and
# $runner to the program's process once it has opened `target`.
stopped_run() {  # target, then strace's options
    local target=$1
    shift
    python3 -c 'import os, signal, sys
for number in range(1, signal.NSIG):
    try: signal.signal(number, signal.SIG_DFL)
    except (OSError, ValueError): pass
os.execvp(sys.argv[1], sys.argv[1:])' \
        env "ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
        strace -o /dev/null -e inject=write:delay_enter=1000000 "$@" \
        "$cli" -r 1-300000 -n 300000 -e '^0^' -o "$target" 2> /dev/null & tracer=$!
    runner=
    wait_for "runner=\$(pgrep -P $tracer) && [[ -n \$(find /proc/\$runner/fd -lname '$(dirname "$target")/*' 2> /dev/null) ]]" ||
        echo "FAIL: the run under strace did not open its output"
}
echo old > "$work/out.txt"
stopped_run "$work/out.txt" -e trace=write
kill -KILL "$runner"
wait "$tracer" 2> /dev/null
check "-o after SIGKILL leaves the file" "[[ \$(cat \"$work/out.txt\") == old ]]"
check "-o leaves no temporary file" "[[ \$(ls -A \"$work\" | grep -c out.txt) -eq 1 ]]"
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
ln -f "$work/target" "$work/second-name"
"$cli" -e new -o "$work/target"
check "-o a file with a second name: a new file, the other name keeps the old text" "[[ \$(cat \"$work/target\") == new && \$(cat \"$work/second-name\") == x ]]"

# -o keeps the ACL and the extended attributes: a 640 file whose ACL lets user 65534 write
# would otherwise come back as 660 with no ACL, writable by its whole group.
echo old > "$work/acl" && chmod 640 "$work/acl"
if setfacl -m u:65534:rw- "$work/acl" 2> /dev/null && setfattr -n user.tag -v kept "$work/acl" 2> /dev/null; then
    getfacl -pn "$work/acl" > "$work/acl.before"
    "$cli" -e new -o "$work/acl"
    check "-o keeps the ACL" "[[ \$(cat \"$work/acl\") == new ]] && getfacl -pn \"$work/acl\" | cmp -s - \"$work/acl.before\""
    check "-o keeps the mode bits with an ACL" "[[ \$(stat -c %a \"$work/acl\") == 660 ]]"
    check "-o keeps user attributes" "[[ \$(getfattr --absolute-names --only-values -n user.tag \"$work/acl\") == kept ]]"
    # What cannot be carried over replaces nothing.
    traced -e trace=fsetxattr -e inject=fsetxattr:error=EPERM "$cli" -e newer -o "$work/acl" 2> "$work/err"
    status=$?
    check "-o when an attribute cannot be kept: status $status" "[[ $status -eq 1 && \$(cat \"$work/acl\") == new ]]"
    check "-o when an attribute cannot be kept: message «$(cat "$work/err")»" "[[ \$(cat \"$work/err\") == \"tallyloom-cli: cannot write '$work/acl': cannot keep its extended attribute '\"*\"': Operation not permitted\" ]]"
    check "-o when an attribute cannot be kept: no temporary" "[[ \$(ls -A \"$work\" | grep -c '^\\.acl') -eq 0 ]]"
    # A folder's default ACL is not given to a file that had none.
    mkdir "$work/defaults" && echo old > "$work/defaults/plain" && setfacl -d -m u:65534:rwx "$work/defaults"
    "$cli" -e new -o "$work/defaults/plain"
    check "-o does not add the folder's default ACL" "[[ \$(cat \"$work/defaults/plain\") == new ]] && ! getfacl -pn \"$work/defaults/plain\" | grep -q '^user:65534'"
else
    echo "SKIPPED: ACLs and extended attributes: this file system has none"
fi

# A target that is the standard output or error the program was given is written through it,
# at its position, however it is named; a closed one fails as it does without -o.
for target in /dev/stdout /dev/fd/1 /proc/self/fd/1 "$work/log" -; do
    (exec > "$work/log"; echo start; "$cli" -r 1-3 -n 3 -e 'row ^0^' -o "$target"; echo done)
    check "-o $target as standard output: in order" "[[ \$(tr '\n' ' ' < \"$work/log\") == 'start row 1 row 2 row 3 done ' ]]"
done
check "-o -: no file named -" "[[ ! -e ./- && ! -e \"$work/-\" ]]"
(exec 2> "$work/log"; echo start >&2; "$cli" -r 1-2 -n 2 -e '^0^' -o /dev/stderr; echo done >&2)
check "-o /dev/stderr: in order" "[[ \$(tr '\n' ' ' < \"$work/log\") == 'start 1 2 done ' ]]"
for target in /dev/stdout /dev/fd/1 /proc/self/fd/1; do
    "$cli" -e x -o "$target" >&- 2> "$work/err"
    status=$?
    check "-o $target, closed: status $status" "[[ $status -eq 1 && \$(cat \"$work/err\") == \"tallyloom-cli: cannot write '$target': Bad file descriptor\" ]]"
done
"$cli" -e x -o /dev/stderr 2>&-
status=$?
check "-o /dev/stderr, closed: status $status" "[[ $status -eq 1 ]]"
"$cli" -r 1-2 /dev/stdin <&- 2> "$work/err"
status=$?
check "/dev/stdin, closed: status $status" "[[ $status -eq 1 && \$(cat \"$work/err\") == \"tallyloom-cli: cannot read '/dev/stdin': Bad file descriptor\" ]]"
echo 'in ^0^' | "$cli" -r 4-5 /dev/stdin > "$work/out"
check "/dev/stdin: the template" "[[ \$(cat \"$work/out\") == 'in 4' ]]"

# Every name the system allows can be written, with or without an unnamed temporary: the
# temporary's own name is cut to fit.
long=$(printf '字%.0s' {1..82}).txt
longest=$(printf 'n%.0s' {1..255})
for name in "$long" "$longest"; do
    "$cli" -e x -o "$work/$name"
    check "-o a name of ${#name} characters" "[[ \$(cat \"$work/$name\") == x ]]"
    without_proc "$cli" -e y -o "$work/$name"
    check "-o a name of ${#name} characters, named temporary" "[[ \$(cat \"$work/$name\") == y && \$(ls -A \"$work\" | grep -c '^\\.') -eq 0 ]]"
done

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
(umask 022 && without_proc "$cli" -e x -o "$work/named")
check "named temporary: the file, 0644" "[[ \$(cat \"$work/named\") == x && \$(stat -c %a \"$work/named\") == 644 ]]"
# Every signal that ends the program and can be caught removes the named temporary.
ulimit -c 0
for signal in INT TERM HUP QUIT PIPE USR1 USR2 ALRM XCPU VTALRM PROF RTMIN; do
    echo old > "$work/out.txt"
    stopped_run "$work/out.txt" -e trace=access,write -e inject=access:error=ENOENT
    check "SIG$signal: a hidden temporary while running" "[[ -n \$(find \"$work\" -name '.out.txt.*') ]]"
    kill -"$signal" "$runner"
    wait "$tracer" 2> /dev/null
    check "SIG$signal: the old file, no temporary" "[[ \$(cat \"$work/out.txt\") == old && -z \$(find \"$work\" -name '.out.txt.*') ]]"
done

# Targets the user may not write fail before the run, which would otherwise write for a long
# time first. As root they are tried as another user, who may write a file where a new one could
# not take its place: in a folder of root's, or another's in a sticky folder. That file is written
# in place, as the shell's `>` writes it.
as_user=()
if [[ $(id -u) -eq 0 ]]; then
    as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
    mkdir -m 1777 "$work/sticky" && echo theirs > "$work/sticky/theirs"
    chown 1:1 "$work/sticky/theirs" && chmod 666 "$work/sticky/theirs"
    mkdir "$work/fixed" && echo old > "$work/fixed/open" && chmod 666 "$work/fixed/open"
    chmod 555 "$work/fixed"
    for target in sticky/theirs fixed/open; do
        "${as_user[@]}" "$cli" -r 1-2 -n 2 -e 'new ^0^' -o "$work/$target" 2> "$work/err"
        status=$?
        check "-o $target, writable by the user: status $status, in place" "[[ $status -eq 0 && \$(tr '\n' ' ' < \"$work/$target\") == 'new 1 new 2 ' && ! -s \"$work/err\" ]]"
        check "-o $target: the same file, no temporary" "[[ \$(stat -c %u \"$work/$target\") != 65534 && \$(ls -A \"$(dirname "$work/$target")\" | wc -l) -eq 1 ]]"
    done
    "${as_user[@]}" "$cli" -e x -o "$work/fixed/new" 2> "$work/err"
    status=$?
    check "-o a new file in a folder the user may not write: status $status «$(cat "$work/err")»" "[[ $status -eq 1 && \$(cat \"$work/err\") == \"tallyloom-cli: cannot write '$work/fixed/new': Permission denied\" ]]"
fi
mkdir -m 555 "$work/locked"
echo kept > "$work/read-only" && chmod 444 "$work/read-only"
for target in "$work/locked/new" "$work/read-only" /proc/version; do
    "${as_user[@]}" "$cli" -r 1-1000000 -n 1000000 -e '^0^' -o "$target" 2> "$work/err"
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

# Targets that cannot be renamed over, in a private mount of a file system of the test's own: a
# file mounted over another, or one in an append-only or immutable folder, is written in place, as
# an editor writes it; an append-only or immutable file, and a new file in such a folder, are
# refused before the run and leave nothing, with or without /proc. The results are copied out.
mkdir "$work/mount" "$work/results"
if [[ $(id -u) -eq 0 ]] && unshare -m true 2> /dev/null; then
    unshare -m bash -c '
        cli=$1 results=$3
        without_proc() {
            ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 \
                strace -f -o /dev/null -e trace=access -e inject=access:error=ENOENT "$@"
        }
        mount -t tmpfs none "$2" && cd "$2" || exit 1
        echo inner > source && echo old > mounted && mount --bind source mounted
        "$cli" -r 1-2 -n 2 -e "m^0^" -o mounted 2> "$results/mounted.err"
        echo $? > "$results/mounted.status" && cp source "$results/mounted"
        for kind in a i; do
            echo old > "$kind" && chattr "+$kind" "$kind" || continue
            "$cli" -r 1-1000000 -n 1000000 -e "^0^" -o "$kind" 2> "$results/$kind.err"
            echo $? > "$results/$kind.status" && cp "$kind" "$results/$kind"
            chattr "-$kind" "$kind"
            mkdir "folder-$kind" && echo old > "folder-$kind/old" && chattr "+$kind" "folder-$kind" || continue
            for how in "" without_proc; do
                $how "$cli" -r 1-1000 -n 100000 -e "row ^0^" -o "folder-$kind/new.txt" 2> "$results/folder-$kind$how.err"
                echo $? > "$results/folder-$kind$how.status"
            done
            "$cli" -r 1-2 -n 2 -e "m^0^" -o "folder-$kind/old" 2> "$results/folder-$kind-old.err"
            echo $? > "$results/folder-$kind-old.status" && cp "folder-$kind/old" "$results/folder-$kind-old"
            ls -A "folder-$kind" > "$results/folder-$kind.names"
            chattr "-$kind" "folder-$kind"
        done' _ "$(realpath "$cli")" "$work/mount" "$work/results"
    check "-o a mount point: written in place" "[[ \$(cat \"$work/results/mounted.status\") == 0 && \$(tr '\n' ' ' < \"$work/results/mounted\") == 'm1 m2 ' && ! -s \"$work/results/mounted.err\" ]]"
    for kind in a:append-only i:immutable; do
        k=${kind%:*} what=${kind#*:}
        check "-o an $what file: refused, kept" "[[ \$(cat \"$work/results/$k.status\") == 1 && \$(cat \"$work/results/$k\") == old ]]"
        check "-o an $what file: message «$(cat "$work/results/$k.err" 2> /dev/null)»" "[[ \$(cat \"$work/results/$k.err\") == \"tallyloom-cli: cannot write '$k': the file is $what\" ]]"
        for how in "" without_proc; do
            check "-o a new file in an $what folder${how:+ ($how)}: refused «$(cat "$work/results/folder-$k$how.err" 2> /dev/null)»" "[[ \$(cat \"$work/results/folder-$k$how.status\") == 1 && \$(cat \"$work/results/folder-$k$how.err\") == \"tallyloom-cli: cannot write 'folder-$k/new.txt': its folder 'folder-$k' is $what\" ]]"
        done
        check "-o a file in an $what folder: written in place" "[[ \$(cat \"$work/results/folder-$k-old.status\") == 0 && \$(tr '\n' ' ' < \"$work/results/folder-$k-old\") == 'm1 m2 ' ]]"
        check "-o into an $what folder: nothing left beside the file" "[[ \$(cat \"$work/results/folder-$k.names\") == old ]]"
    done
else
    echo "SKIPPED: mount points, append-only and immutable files and folders: they need root and a private mount"
fi

# A template costs at most three times its own size, whatever its shape: here 21 MB of fields.
if [[ ${ADDRESS_SANITIZER:-OFF} == OFF ]]; then
    head -c 21000000 /dev/zero | tr '\0' '^' | sed 's/\^\^\^/^0^/g' > "$work/fields.template"
    /usr/bin/time -f %M -o "$work/peak" "$cli" -r 1-3 "$work/fields.template" > /dev/null
    check "a template of fields: peak $(cat "$work/peak") KB" "[[ \$(cat \"$work/peak\") -le 63000 ]]"
else
    echo "SKIPPED: a template's memory: AddressSanitizer's own memory would be counted"
fi

if [[ ${ADDRESS_SANITIZER:-OFF} == OFF ]]; then
    # The least address space a tiny run fits in, found by steps: a fixed limit moved with the
    # size of the program and its libraries, and a little below that least even an exception
    # has no room. A template of 3 MB then cannot fit.
    least=4000000
    until prlimit --as=$least "$cli" -r 1-3 -n 2 -e x > /dev/null 2>&1 || ((least > 64000000)); do
        least=$((least + 100000))
    done
    head -c 3000000 /dev/zero | tr '\0' '^' | sed 's/\^\^\^/^0^/g' > "$work/little.template"
    prlimit --as=$least "$cli" -r 1-3 -n 2 "$work/little.template" > /dev/null 2> "$work/err"
    status=$?
    check "little memory: status $status" "[[ $status -eq 1 && \$(cat \"$work/err\") == 'tallyloom-cli: out of memory' ]]"
    # From the least space the system's loader needs up: a run fits, or memory runs out with a
    # message, also where the process has no heap at all and not even the exception for it fits
    # (about 6 MB). Below that the loader itself refuses, before the program runs.
    for limit in $(seq 4000000 500000 12000000); do
        prlimit --as=$limit "$cli" -r 1-3 -n 2 -e x > /dev/null 2> "$work/err"
        status=$?
        check "address space of $limit bytes: status $status, «$(head -c 100 "$work/err")»" \
            "[[ $status -eq 0 || ( $status -eq 1 && \$(cat \"$work/err\") == 'tallyloom-cli: out of memory' ) || ( $status -eq 127 && \$(cat \"$work/err\") == *'error while loading shared libraries'* ) ]]"
    done
else
    echo "SKIPPED: little memory: AddressSanitizer reserves more address space than the limit"
fi

"$cli" -r 1-9 -n 100000 -e line > /dev/full 2> "$work/err"
status=$?
check "/dev/full: status $status" "[[ $status -eq 1 ]]"
check "/dev/full: message" "[[ \$(cat \"$work/err\") == 'tallyloom-cli: write error: No space left on device' ]]"

echo "$passed passed, $failed failed"
[[ $failed -eq 0 ]]
