#!/usr/bin/env bash
# Counts how often the running program wakes up while the meter's line is
# silent: the voluntary context switches of all its threads (each is a sleep
# that ended), from /proc/PID/task/*/status, over a fixed time.
#
#   tools/wakeups.sh [BUILD_DIR]
#
# Starts the simulated meter with a start delay longer than the run, so its
# pseudo-terminal stays open and silent, runs `meter` against it with a data
# folder of its own (on a private Xvfb display when Xvfb is installed, else on
# Qt's offscreen platform), lets it settle, then reads the counters at the
# start and the end of the measured time. Prints the wake-ups per second of
# the whole program and of each thread by name (the name the thread gave
# itself, as /proc shows it).
#
# BUILD_DIR: a configured build tree; meter and meter-sim are (re)built there.
# Default: build/bench-rx, configured as Release.
#
# Environment:
#   WAKEUPS_SETTLE    seconds from launch to the first reading (default 10)
#   WAKEUPS_SECONDS   seconds measured (default 60)
#   WAKEUPS_PLATFORM  xvfb or offscreen (default: xvfb when Xvfb exists)
#
# Prints "wake-ups per second: N" as its last line.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
settle=${WAKEUPS_SETTLE:-10}
seconds=${WAKEUPS_SECONDS:-60}

if [ $# -ge 1 ]; then
    build=$(cd "$1" && pwd)
else
    build="$top/build/bench-rx"
    cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DMETER_EDITION="${METER_EDITION:-English}" -DMETER_BUILD_TESTS=OFF >/dev/null
fi
nice cmake --build "$build" -j 2 --target meter meter-sim >/dev/null
meter="$build/app/meter"
sim="$build/tools/meter-sim"

out=$(mktemp -d /tmp/wakeups.XXXXXX)
sim_pid=
meter_pid=
xvfb_pid=
cleanup() {
    for pid in $meter_pid $sim_pid $xvfb_pid; do
        kill "$pid" 2>/dev/null || true
    done
    for pid in $meter_pid $sim_pid $xvfb_pid; do
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$out"
}
trap cleanup EXIT

# shellcheck source=tools/display.sh
. "$top/tools/display.sh"
use_display "${WAKEUPS_PLATFORM:-}" "$out"

# A line that stays silent: the first frame would come long after the end.
fifo="$out/port"
mkfifo "$fifo"
"$sim" --start-delay-ms $(((settle + seconds + 3600) * 1000)) >"$fifo" 2>"$out/meter-sim.log" &
sim_pid=$!
read -r port <"$fifo"

XDG_DATA_HOME="$out/data" XDG_RUNTIME_DIR="$out" METER_PORT=$port "$meter" >"$out/meter.log" 2>&1 &
meter_pid=$!

# tid name voluntary nonvoluntary, one line per thread
counters() {
    local task
    for task in /proc/"$meter_pid"/task/*; do
        awk -v tid="${task##*/}" '
            /^Name:/ { sub(/^Name:[ \t]*/, ""); name = $0 }
            /^voluntary_ctxt_switches:/ { v = $2 }
            /^nonvoluntary_ctxt_switches:/ { n = $2 }
            END { gsub(/ /, "_", name); print tid, name, v, n }' "$task/status" 2>/dev/null || true
    done
}

echo "meter on a silent line ($QT_QPA_PLATFORM), settling for $settle s" >&2
sleep "$settle"
kill -0 "$meter_pid" 2>/dev/null || { echo "meter ended early:" >&2; cat "$out/meter.log" >&2; exit 1; }
counters >"$out/start"
echo "counting for $seconds s" >&2
sleep "$seconds"
kill -0 "$meter_pid" 2>/dev/null || { echo "meter ended early:" >&2; cat "$out/meter.log" >&2; exit 1; }
counters >"$out/end"

# A thread that began while counting counts from 0; one that ended is left
# out (its switches are gone from /proc).
awk -v s="$seconds" '
    NR == FNR { v0[$1] = $3; n0[$1] = $4; next }
    {
        dv = $3 - (($1 in v0) ? v0[$1] : 0); dn = $4 - (($1 in n0) ? n0[$1] : 0)
        vol[$2] += dv; inv[$2] += dn; threads[$2]++; total += dv; totalInv += dn
    }
    END {
        printf "%-16s %7s %12s %14s\n", "thread", "threads", "wake-ups/s", "preempted/s"
        for (name in vol)
            printf "%-16s %7d %12.2f %14.2f\n", name, threads[name], vol[name] / s, inv[name] / s
        printf "voluntary context switches in %d s: %d (preempted: %d)\n", s, total, totalInv
        printf "wake-ups per second: %.2f\n", total / s
    }' "$out/start" "$out/end"
