#!/usr/bin/env bash
# Counts the instructions the running program spends per received frame.
#
#   tools/frame-cost.sh [BUILD_DIR]
#
# Starts the simulated meter at 5 frames/s, runs `meter` against it under
# callgrind (on a private Xvfb display when Xvfb is installed, else on Qt's
# offscreen platform), zeroes the counters once start-up is over, counts for
# a while, dumps, and divides the instructions executed (Ir) by the frames the
# simulated meter sent in that window. Instructions, unlike CPU time, do not
# depend on how busy the machine is.
#
# BUILD_DIR: a configured build tree holding app/meter and tools/meter-sim;
# they are (re)built there. Without it, build/frame-cost is configured as
# RelWithDebInfo and used.
#
# Environment:
#   FRAME_COST_SETTLE   seconds from launch to zeroing the counters (default 25)
#   FRAME_COST_SECONDS  seconds counted (default 30)
#   FRAME_COST_TOP      functions listed by inclusive cost (default 25)
#   FRAME_COST_OUT      directory for the logs and the callgrind dump
#                       (default: a fresh temporary directory, kept)
#   FRAME_COST_PLATFORM xvfb or offscreen (default: xvfb when Xvfb exists)
# Any other environment (QT_SCALE_FACTOR, METER_EDITION for the default
# build) is passed on.
#
# Prints "instructions per frame: N" as its last line.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
settle=${FRAME_COST_SETTLE:-25}
seconds=${FRAME_COST_SECONDS:-30}
top_n=${FRAME_COST_TOP:-25}

as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

if ! command -v valgrind >/dev/null || ! command -v callgrind_control >/dev/null; then
    echo "valgrind is missing; installing it (Debian package valgrind)." >&2
    if ! { as_root apt-get update -qq &&
        as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
            valgrind >/dev/null; }; then
        echo "Could not install valgrind. Install it with: sudo apt-get install valgrind" >&2
        exit 1
    fi
fi

if [ $# -ge 1 ]; then
    build=$(cd "$1" && pwd)
else
    build="$top/build/frame-cost"
    cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DMETER_EDITION="${METER_EDITION:-English}" -DMETER_BUILD_TESTS=OFF \
        -DMETER_BUILD_BENCH=OFF >/dev/null
fi
cmake --build "$build" -j 2 --target meter meter-sim >/dev/null
meter="$build/app/meter"
sim="$build/tools/meter-sim"

out=${FRAME_COST_OUT:-$(mktemp -d /tmp/frame-cost.XXXXXX)}
mkdir -p "$out"
frames_log="$out/frames.log"
: >"$frames_log"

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
}
trap cleanup EXIT

# shellcheck source=tools/display.sh
. "$top/tools/display.sh"
use_display "${FRAME_COST_PLATFORM:-}" "$out"

fifo="$out/port"
rm -f "$fifo"
mkfifo "$fifo"
"$sim" --interval-ms 200 --frames-log "$frames_log" >"$fifo" 2>"$out/meter-sim.log" &
sim_pid=$!
read -r port <"$fifo"
rm -f "$fifo"

frames() { grep -c '^frame ' "$frames_log" || true; }

# Its data folder is the run's own: the recording it keeps on disk as it goes
# must neither come from nor be left to anyone else.
XDG_DATA_HOME="$out/data" METER_PORT=$port valgrind --tool=callgrind \
    --callgrind-out-file="$out/callgrind.out" \
    "$meter" >"$out/meter.log" 2>&1 &
meter_pid=$!

echo "meter under callgrind ($QT_QPA_PLATFORM), settling for $settle s" >&2
sleep "$settle"
# On a busy machine start-up under callgrind can take longer than that: the
# counting begins only once the program has stored ten samples (its recovery
# file holds them), so the window's making and first painting stay out.
recovery="$out/data/meter/recovery.csv"
stored() { [ -f "$recovery" ] && wc -l <"$recovery" || echo 0; }
for _ in $(seq 600); do
    kill -0 "$meter_pid" 2>/dev/null || break
    [ "$(stored)" -gt 10 ] && break
    sleep 0.5
done
kill -0 "$meter_pid" 2>/dev/null || { echo "meter ended early (see $out/meter.log)" >&2; exit 1; }
[ "$(stored)" -gt 10 ] || { echo "meter stored no frames within 300 s of settling" >&2; exit 1; }
callgrind_control -z "$meter_pid" >/dev/null
first=$(frames)
echo "counting for $seconds s" >&2
sleep "$seconds"
callgrind_control -d "$meter_pid" >/dev/null
last=$(frames)
kill "$meter_pid" 2>/dev/null || true
wait "$meter_pid" 2>/dev/null || true
meter_pid=

# The dump requested by -d is callgrind.out.1; the file without a suffix is
# written at exit and holds only what came after it.
dump="$out/callgrind.out.1"
[ -f "$dump" ] || { echo "no callgrind dump in $out" >&2; exit 1; }
instructions=$(awk '/^(summary|totals):/ { print $2; exit }' "$dump")
sent=$((last - first))
[ "$sent" -gt 0 ] || { echo "no frames were sent while counting" >&2; exit 1; }

# Per function (head ends the listings early, so their pipes may break): inclusive cost of the program's own functions and of the
# painting and text calls they lead to; self cost of everything. The frames
# that stay on the stack for the whole run (main, the event loop) are left out.
per_frame() { awk -v n="$sent" '{ c = $1; gsub(",", "", c); printf "%9d/frame  %s\n", c / n, $0 }'; }
# A function with inlined parts is listed once per source file: keep its first line.
once() { awk '{ key = $0; sub(/^[^)]*\)  [^:]*:/, "", key); sub(/ \[[^]]*\]$/, "", key); if (!seen[key]++) print }'; }
callgrind_annotate --inclusive=yes --threshold=100 --auto=no "$dump" |
    grep -E '^ *[0-9,]+ \( *[0-9.]+%\)  ' | grep -v 'PROGRAM TOTALS' |
    grep -E '(graph::|model::|meterlink::|MainForm|StatusFrm|TableShow|paintEvent|::draw|setText|flush|QBackingStore|QWidgetRepaintManager::paintAndFlush)' |
    once | head -n "$top_n" | per_frame >"$out/top-inclusive.txt" || true
callgrind_annotate --threshold=100 --auto=no "$dump" |
    grep -E '^ *[0-9,]+ \( *[0-9.]+%\)  ' | grep -v 'PROGRAM TOTALS' |
    grep -vE '\( *(9[0-9]|100)\.[0-9]+%\)' | once | head -n "$top_n" | per_frame >"$out/top-self.txt" || true

echo "dump: $dump"
echo "top functions by inclusive cost:"
cat "$out/top-inclusive.txt"
echo "top functions by self cost:"
cat "$out/top-self.txt"
echo "frames sent while counting: $sent"
echo "instructions counted: $instructions"
echo "instructions per frame: $((instructions / sent))"
