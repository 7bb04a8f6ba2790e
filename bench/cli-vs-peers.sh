#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# tallyloom-cli beside the tools a script would use instead, timed side by side with hyperfine
# after checking that each peer writes the same bytes, then the peak memory of a 4 GB run.
# Usage: cli-vs-peers.sh CLI
set -euo pipefail

cli=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

same() {  # two commands whose outputs must match
    bash -c "$1" > ours.out
    bash -c "$2" > peer.out
    cmp -s ours.out peer.out || { echo "FAIL: «$2» differs from «$1»" >&2; exit 1; }
}

# The fastest of 20 runs, taken in four rounds of 5 with the commands in turn: on a shared
# machine slow spells come in bursts that only add time, and a mean of 10 runs of one command in
# a row, or even a median, moved a ratio by a third.
ratio() {  # name, goal text, our command, peer command...: hyperfine, then our time / each peer's
    local name=$1 goal=$2 ours=$3
    shift 3
    for round in 1 2 3 4; do
        hyperfine -N --warmup 1 --runs 5 --style none --output=null \
            --export-json "$name.$round.json" "$ours" "$@" > /dev/null 2>&1
    done
    python3 - "$name" "$goal" "$name".?.json <<'PY'
import json, statistics, sys
name, goal, *paths = sys.argv[1:]
rounds = [json.load(open(path))["results"] for path in paths]
times = [[t for results in rounds for t in results[i]["times"]] for i in range(len(rounds[0]))]
commands = [result["command"] for result in rounds[0]]
ours = min(times[0])
for command, peer in zip(commands[1:], times[1:]):
    print(f"{name:8} ours {ours*1000:8.1f} ms ± {statistics.stdev(times[0])*1000:4.1f}   "
          f"{command.split()[0]:8} {min(peer)*1000:8.1f} ms ± "
          f"{statistics.stdev(peer)*1000:4.1f}   ratio {ours/min(peer):.2f} ({goal})")
PY
}

# count
same "$cli -r 1-10000000 -n 10000000 -e ^0^" "seq 1 10000000"
ratio count "goal <= 0.25" "$cli -r 1-10000000 -n 10000000 -e ^0^" "seq 1 10000000"

# stepped and descending, beside seq's own steps
same "$cli -r 0-29999997/3 -n 10000000 -e ^0^" "seq 0 3 29999997"
ratio stepped "goal <= 0.35" "$cli -r 0-29999997/3 -n 10000000 -e ^0^" "seq 0 3 29999997"
same "$cli -r 10000000-1 -n 10000000 -e ^0^" "seq 10000000 -1 1"
ratio down "goal <= 0.1" "$cli -r 10000000-1 -n 10000000 -e ^0^" "seq 10000000 -1 1"

# counting to 100,000,000 (889 MB) into /dev/null and through a pipe to cat, in GB/s beside dd
# copying the same bytes from a 256 KiB buffer that stays in cache, in the same way
bytes=$("$cli" -r 1-100000000 -n 100000000 -e ^0^ | wc -c)
chunks=$(((bytes + 262143) / 262144))
gigabytes() {  # name, goal text, our command, the peer's command: fastest of 10 each, with a shell
    hyperfine --warmup 1 --runs 10 --style none --export-json "$1.json" "$3" "$4" > /dev/null 2>&1
    python3 - "$1" "$2" "$bytes" "$1.json" <<'PY2'
import json, sys
name, goal, size, path = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4]
ours, peer = (min(r["times"]) for r in json.load(open(path))["results"])
print(f"{name:8} ours {size / ours / 1e9:5.1f} GB/s ({ours*1000:.0f} ms)   dd {size / peer / 1e9:5.1f} GB/s "
      f"({peer*1000:.0f} ms)   ({goal})")
PY2
}
gigabytes "devnull" "goal >= 8 GB/s" "$cli -r 1-100000000 -n 100000000 -e ^0^ > /dev/null" \
    "dd if=/dev/zero bs=256K count=$chunks status=none > /dev/null"
gigabytes "pipe" "goal: as fast as cat takes dd's" \
    "$cli -r 1-100000000 -n 100000000 -e ^0^ | cat > /dev/null" \
    "dd if=/dev/zero bs=256K count=$chunks status=none | cat > /dev/null"

# 20,000 ranges set up (one pass); too long for one command's text, so a script holds it,
# timed beside the same script running true
{ printf 'exec "$@"'; for n in $(seq 20000); do printf ' -r 1-%d' "$n"; done; echo; } > ranges.sh
same "bash ranges.sh $cli -n 1 -e ^19999^" "echo 1"
hyperfine -N --warmup 2 --runs 10 --style none --export-json ranges.json \
    "bash ranges.sh $cli -n 1 -e ^19999^" "bash ranges.sh true" > /dev/null 2>&1
python3 -c "import json; r=json.load(open('ranges.json'))['results']; print(f\"ranges   20,000 -r set up in {(r[0]['median']-r[1]['median'])*1000:.1f} ms ({r[0]['median']*1000:.1f} ms less {r[1]['median']*1000:.1f} ms for the shell) (goal < 100 ms)\")"

# SQL
sql="INSERT INTO orders (id, month, code) VALUES (^0^, ^1^, 'A^0:05^');"
printf '%s\n' "$sql" > sql.template
cat > sql.awk <<'AWK'
BEGIN { for (i = 1; i <= 1000000; i++) printf "INSERT INTO orders (id, month, code) VALUES (%d, %d, 'A%05d');\n", i, (i - 1) % 12 + 1, i }
AWK
cat > sql.py <<'PY'
import sys
w = sys.stdout.write
for i in range(1, 1000001):
    w(f"INSERT INTO orders (id, month, code) VALUES ({i}, {(i - 1) % 12 + 1}, 'A{i:05d}');\n")
PY
ours_sql="$cli -r 1-1000000 -r 1-12 -n 1000000 sql.template"
same "$ours_sql" "mawk -f sql.awk"
same "$ours_sql" "python3 sql.py"
ratio sql-awk "goal <= 0.2, 5x faster" "$ours_sql" "mawk -f sql.awk"
ratio sql-py "goal <= 0.033, 30x faster" "$ours_sql" "python3 sql.py"

# computed fields beside formatted ones, 1,000,000 passes each; before the memory runs below,
# after which slow spells came in bursts on a shared machine
printf '%s\n' "INSERT INTO t VALUES (^0*5+100:07^, 'row ^0/2:A^');" > computed.template
printf '%s\n' "INSERT INTO t VALUES (^0:07^, 'row ^0^');" > formatted.template
ratio computed "goal <= 1.5 of formatted" "$cli -r 1-1000000 -n 1000000 computed.template" \
    "$cli -r 1-1000000 -n 1000000 formatted.template"

# a word from a list and a date beside the formatted field, 3,000,000 passes each
printf '%s\n' "INSERT INTO t VALUES (^0:07^, '^0:[red,green,blue,cyan]^');" > list.template
printf '%s\n' "INSERT INTO t VALUES (^0:07^, '^0:@2024-01-01^');" > date.template
for kind in list date; do
    ratio "$kind" "goal <= 1.5 of formatted" "$cli -r 1-3000000 -n 3000000 $kind.template" \
        "$cli -r 1-3000000 -n 3000000 formatted.template"
done

# fields that fit their run, each alone beside ^0:07^ alone, 3,000,000 passes each
ratio widest "goal <= 1.1 of ^0:07^" "$cli -r 1-3000000 -n 3000000 -e ^0:0w^" \
    "$cli -r 1-3000000 -n 3000000 -e ^0:07^"
ratio decimal "goal <= 1.5 of ^0:07^" "$cli -r 1-3000000 -n 3000000 -e ^0*0.25+1^" \
    "$cli -r 1-3000000 -n 3000000 -e ^0:07^"
ratio time "goal <= 1.5 of ^0:07^" \
    "$cli -r 1-3000000 -n 3000000 -e ^0*15:@2024-01-01T09:00M\ %H:%M^" \
    "$cli -r 1-3000000 -n 3000000 -e ^0:07^"
ratio workdays "goal <= 1.5 of ^0:07^" "$cli -r 1-3000000 -n 3000000 -e ^0:@2024-01-01b^" \
    "$cli -r 1-3000000 -n 3000000 -e ^0:07^"
# and the kinds' variants
ratio half "goal <= 1.5 of ^0:07^" "$cli -r 1-3000000 -n 3000000 -e ^0*0.5^" \
    "$cli -r 1-3000000 -n 3000000 -e ^0:07^"
ratio half06 "goal <= 1.5 of ^0:07^" "$cli -r 1-3000000 -n 3000000 -e ^0*0.5:06^" \
    "$cli -r 1-3000000 -n 3000000 -e ^0:07^"
ratio hours "goal <= 1.5 of ^0:07^" \
    "$cli -r 1-3000000 -n 3000000 -e ^0:@2024-01-01T00:00H\ %H^" \
    "$cli -r 1-3000000 -n 3000000 -e ^0:07^"
ratio ampm "goal <= 1.5 of ^0:07^" \
    "$cli -r 1-3000000 -n 3000000 -e ^0:@2024-01-01T00:00H\ %I%p^" \
    "$cli -r 1-3000000 -n 3000000 -e ^0:07^"

# values drawn from a range and a range in a random order, beside ^0:07^ alone; and the first
# 1,000,000 of a shuffle of 0-2147483647 beside shuf's, time and peak memory
ratio random "goal <= 1.5 of ^0:07^" "$cli -r 1-3000000 -n 3000000 --seed 1 -e ^?0:07^" \
    "$cli -r 1-3000000 -n 3000000 -e ^0:07^"
ratio shuffle "goal <= 2 of ^0:07^" "$cli -r 1-3000000 -n 3000000 --seed 1 -e ^~0:07^" \
    "$cli -r 1-3000000 -n 3000000 -e ^0:07^"
ratio shuf "goal <= 0.1, 10x faster" "$cli -r 0-2147483647 -n 1000000 --seed 1 -e ^~0^" \
    "shuf -i 0-2147483647 -n 1000000"

# case L through a pipe, beside cat of the same bytes from the page cache
for line in $(seq 0 99); do echo "item ^0^ of ^M0^, row ^1^ -- line $line text"; done > large.template
"$cli" -r 1-12 -r 0-99 -n 9999 large.template > large.out
hyperfine --warmup 2 --runs 10 --style none --export-json pipe.json \
    "$cli -r 1-12 -r 0-99 -n 9999 large.template | cat > /dev/null" \
    "cat large.out | cat > /dev/null" > /dev/null 2>&1
ratio_pipe=$(python3 -c "import json; r=json.load(open('pipe.json'))['results']; print(f\"pipe     ours {r[0]['median']*1000:8.1f} ms   cat      {r[1]['median']*1000:8.1f} ms   ratio {r[0]['median']/r[1]['median']:.2f} (goal <= 1.5)\")")
echo "$ratio_pipe"

peak() {  # what, goal text, command...: the command's time and peak memory, output to /dev/null
    local what=$1 goal=$2
    shift 2
    # GNU time, a small process: a child forked from a large one (python's 13 MB) counts that
    # memory as its own until it runs the command, which hid every peak below it.
    /usr/bin/time -f '%e %M' -o peak.txt "$@" > /dev/null
    read -r seconds kilobytes < peak.txt
    awk -v what="$what" -v goal="$goal" -v s="$seconds" -v kb="$kilobytes" \
        'BEGIN { printf "memory   %s in %.2f s, peak RSS %.1f MB (%s)\n", what, s, kb / 1024, goal }'
}

# a template of 5,000,000 short lines (10 MB), one pass, beside awk printing each line
mawk 'BEGIN { for (i = 0; i < 5000000; i++) print "x" }' > lines.template
same "$cli -n 1 lines.template" "mawk '{print}' lines.template"
ratio template "goal <= 0.5" "$cli -n 1 lines.template" "mawk {print} lines.template"
peak "10 MB template of 5,000,000 lines" "goal <= 100 MB" "$cli" -n 1 lines.template

peak "4.0 GB to /dev/null" "goal < 32 MB" \
    "$cli" -r 1-1000000 -n 100000000 -e "line ^0^ of a run of four gigabytes"

# templates dense with fields, one pass each: a template costs at most three times its size
python3 - <<'PY'
line = ",".join(f"^{i % 3}:03^" if i % 2 else f"v^{i % 3}^" for i in range(25)) + "\n"
open("fields25.template", "w").write(line * (101_000_000 // len(line)))
open("carets.template", "w").write("^0^" * 7_000_000)
open("oneline.template", "w").write("abcdefghij" * 10_000_000)
PY
peak "101 MB, 25 fields a line" "goal <= 303 MB" "$cli" -r 1-9 -r 1-9 -r 1-9 -n 1 fields25.template
peak "21 MB of ^0^" "goal <= 63 MB" "$cli" -r 1-9 -n 1 carets.template
peak "100 MB in one line" "goal <= 300 MB" "$cli" -n 1 oneline.template

# templates of many distinct fields: set up in time linear in their size, each field's room
# sized by the values it can show, not by its widest format; each within a tiny run's peak
# (2.9 MB), 10 times the template and one pass's output
python3 - <<'PY'
open("distinct.template", "w").write("".join(f"^0+{i}^" for i in range(70_000)) + "\n")
open("lists.template", "w").write("".join(f"^0:[\u4e00{i}]^" for i in range(70_000)) + "\n")
open("wide.template", "w").write("".join(f"^0/0+{i}:\U0001D11E>9999^" for i in range(20_000)) + "\n")
open("chain.template", "w").write("^0" + "+1" * 2_000_000 + "^\n")
PY
peak "70,000 distinct computed fields (619 KB)" "goal < 0.5 s, < 9.1 MB" "$cli" -r 1-2 -n 3 distinct.template
peak "70,000 distinct one-item lists (969 KB)" "goal < 0.5 s, < 12.7 MB" "$cli" -r 1-2 -n 3 lists.template
peak "409 KB of 20,000 fields 4 bytes x 9999 wide that show nothing" "goal < 6.9 MB" \
    "$cli" -r 1-2 -n 3 wide.template
peak "one computed field of 2,000,000 steps (4.0 MB)" "goal < 41 MB" \
    "$cli" -r 1-2 -n 3 chain.template

# the newer kinds the same way, the goal worked out: a tiny run's peak, 10 times the template and
# one pass's output
python3 - <<'PY'
open("decimals.template", "w").write("".join(f"^0*0.{i}^" for i in range(1, 70_001)) + "\n")
open("weekdays.template", "w").write("".join(f"^0+{i}:<w@2024-01-01 %A^" for i in range(70_000)) + "\n")
PY
/usr/bin/time -f '%M' -o tiny.txt "$cli" -r 1-2 -n 3 -e x > /dev/null
within() {  # what, template
    local pass goal
    pass=$("$cli" -r 1-2 -n 1 "$2" | wc -c)
    goal=$(awk -v tiny="$(cat tiny.txt)" -v template="$(stat -c %s "$2")" -v pass="$pass" \
        'BEGIN { printf "%.1f", (tiny * 1024 + 10 * template + pass) / 1048576 }')
    peak "$1" "goal < $goal MB" "$cli" -r 1-2 -n 3 "$2"
}
within "70,000 distinct decimal fields" decimals.template
within "70,000 distinct weekdays, each as wide as its widest" weekdays.template
within "70,000 distinct one-item lists" lists.template
/usr/bin/time -f '%M' -o shuf.txt shuf -i 0-2147483647 -n 1000000 > /dev/null
goal=$(awk -v tiny="$(cat tiny.txt)" 'BEGIN { printf "%.1f", tiny / 1024 + 1 }')
shuf_peak=$(awk -v kb="$(cat shuf.txt)" 'BEGIN { printf "%.1f", kb / 1024 }')
peak "the first 1,000,000 of a shuffle of 0-2147483647" \
    "goal < $goal MB, a tiny run's and 1 MB; shuf took $shuf_peak MB" \
    "$cli" -r 0-2147483647 -n 1000000 --seed 1 -e ^~0^
# the CLI alone, its arguments expanded by the shell that runs GNU time (a script of them would
# count the script's shell, 18.9 MB, as the CLI's own)
for n in $(seq 20000); do printf -- '-r 1-%d ' "$n"; done > ranges.args
# shellcheck disable=SC2046  # one argument a word
peak "20,000 -r ranges set up" "about 590 bytes a range; no goal yet" \
    "$cli" -n 1 -e ^19999^ $(< ranges.args)
