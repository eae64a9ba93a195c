#!/usr/bin/env bash
# Keeps the machine busy the way a developer's machine is: N compilers in a
# loop, each compiling one of the project's own sources (the main window,
# with the Qt headers it pulls in) again and again, until this script is
# stopped (Ctrl-C, SIGTERM) or, with BUSY_SECONDS set, for that long. The
# compilers stop with it.
#
#   tools/busy.sh [N]          N loops, default 6
#
# Environment:
#   BUSY_CXX      the compiler (default g++)
#   BUSY_SOURCE   the source compiled (default app/mainform.cpp)
#   BUSY_SECONDS  stop after this many seconds (default: run until stopped)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
n=${1:-6}
cxx=${BUSY_CXX:-g++}
source_file=${BUSY_SOURCE:-$top/app/mainform.cpp}

# shellcheck disable=SC2207
qt_flags=($(pkg-config --cflags Qt6Widgets Qt6PrintSupport Qt6Svg))
includes=()
for folder in lang link model ui graph output recovery app; do
    includes+=(-I "$top/$folder")
done
# The definitions the build gives the main window.
compile=("$cxx" -std=c++17 -O2 -fPIC "${qt_flags[@]}" "${includes[@]}" -DMETER_VERSION='"busy"'
    -c "$source_file" -o /dev/null)

# One try first, so that a command that cannot compile is told at once
# instead of spinning N loops of errors.
if ! "${compile[@]}"; then
    echo "busy.sh: the compile fails; set BUSY_SOURCE or BUSY_CXX" >&2
    exit 1
fi

pids=()
timer=
stop() {
    trap - EXIT INT TERM
    [ -z "$timer" ] || kill "$timer" 2>/dev/null || true
    # Each loop is a process group of its own (set -m below): the loop and
    # the compiler it is running stop together.
    for pid in "${pids[@]}"; do
        kill -TERM -- "-$pid" 2>/dev/null || true
    done
    for pid in "${pids[@]}"; do
        wait "$pid" 2>/dev/null || true
    done
}
trap stop EXIT
trap 'exit 0' INT TERM

set -m
for _ in $(seq "$n"); do
    (while :; do "${compile[@]}" >/dev/null 2>&1 || true; done) &
    pids+=($!)
done
set +m
echo "busy.sh: $n compilers in a loop ($(basename "$source_file")), pids ${pids[*]}" >&2

# Waiting is interrupted by a signal, whose trap then stops the loops.
if [ -n "${BUSY_SECONDS:-}" ]; then
    sleep "$BUSY_SECONDS" &
    timer=$!
    wait "$timer" || true
else
    wait "${pids[@]}" || true
fi
