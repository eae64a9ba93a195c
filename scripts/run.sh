#!/usr/bin/env bash
# Installs what is needed, builds the program and runs it. Without METER_PORT
# it runs against the simulated meter (tools/meter-sim) on a pseudo-terminal;
# with METER_PORT=/dev/ttyUSB0 (or any serial device) it opens that port, and
# with METER_PORT=auto it looks for the meter's USB bridge itself.
# METER_EDITION=German or Turkish builds that edition.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"

bash scripts/install-deps.sh run

edition=${METER_EDITION:-English}
dir="$top/build/run-$edition"
cmake -S "$top" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMETER_EDITION="$edition" \
    -DMETER_BUILD_TESTS=OFF -DMETER_BUILD_BENCH=OFF >/dev/null
cmake --build "$dir" -j "$(nproc)" --target meter meter-sim

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "No display found (DISPLAY is not set): the window is drawn off screen." >&2
    export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
fi

sim_pid=
cleanup() { [ -n "$sim_pid" ] && kill "$sim_pid" 2>/dev/null || true; }
trap cleanup EXIT

case "${METER_PORT:-}" in
"")
    fifo=$(mktemp -u)
    mkfifo "$fifo"
    "$dir/tools/meter-sim" >"$fifo" &
    sim_pid=$!
    read -r port <"$fifo"
    rm -f "$fifo"
    echo "Simulated meter on $port"
    export METER_PORT=$port
    ;;
auto)
    unset METER_PORT
    ;;
esac

"$dir/app/meter"
