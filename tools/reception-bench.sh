#!/usr/bin/env bash
# Runs the reception benchmark (bench/app/reception.cpp): the program's own
# objects against the simulated meter at the meter's pace, printing frames
# sent, well-separated, stored, lost and wrong, and the latency from a
# frame's last byte to its sample on the window thread.
#
#   tools/reception-bench.sh [--build DIR] [--busy N] [bench options]
#
#   --build DIR  a configured build tree (benchmarks on); bench_reception and
#                meter-sim are (re)built there. Default: build/bench-rx,
#                configured as Release.
#   --busy N     N compilers in a loop beside it for the whole run (tools/busy.sh)
# Bench options (bench_reception --help): --frames N, --interval-ms N,
# --block-ms B --every-ms P, and after -- options for meter-sim.
#
# Examples:
#   tools/reception-bench.sh --frames 200                    idle latency
#   tools/reception-bench.sh --busy 6 --frames 200           loaded latency
#   tools/reception-bench.sh --busy 6 --frames 1100 --block-ms 300 --every-ms 2000
#
# The window is shown on a private Xvfb display when Xvfb is installed, else
# on Qt's offscreen platform (RECEPTION_PLATFORM=xvfb or offscreen chooses).
# Exit status: the benchmark's (0: nothing lost, nothing wrong).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)

build=
busy=0
args=()
while [ $# -gt 0 ]; do
    case $1 in
    --build) build=$2; shift 2 ;;
    --busy) busy=$2; shift 2 ;;
    *) args+=("$1"); shift ;;
    esac
done

if [ -z "$build" ]; then
    build="$top/build/bench-rx"
    cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DMETER_EDITION="${METER_EDITION:-English}" -DMETER_BUILD_TESTS=OFF \
        -DMETER_BUILD_BENCH=ON >/dev/null
fi
build=$(cd "$build" && pwd)
nice cmake --build "$build" -j 2 --target bench_reception meter-sim >/dev/null
bench="$build/bench/app/bench_reception"

out=$(mktemp -d /tmp/reception-bench.XXXXXX)
xvfb_pid=
busy_pid=
cleanup() {
    for pid in $busy_pid $xvfb_pid; do
        kill "$pid" 2>/dev/null || true
    done
    for pid in $busy_pid $xvfb_pid; do
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$out"
}
trap cleanup EXIT

# shellcheck source=tools/display.sh
. "$top/tools/display.sh"
use_display "${RECEPTION_PLATFORM:-}" "$out"

if [ "$busy" -gt 0 ]; then
    "$top/tools/busy.sh" "$busy" &
    busy_pid=$!
    sleep 3 # the loops are running before the first frame
fi

echo "reception on $QT_QPA_PLATFORM, $busy compilers beside it, $(nproc) cores" >&2
status=0
XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$out} "$bench" "${args[@]}" || status=$?
exit $status
