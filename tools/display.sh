# shellcheck shell=bash
# Sourced by the measuring tools: where the program under measurement shows
# its window.
#
#   use_display PLATFORM OUT
#
# PLATFORM: xvfb, offscreen, or empty for Xvfb when it is installed and Qt's
# offscreen platform otherwise. OUT: a folder for the display number and the
# server's log. Exports DISPLAY and QT_QPA_PLATFORM, and sets xvfb_pid (empty
# without a server) for the caller's clean-up.

use_display() {
    local platform=$1 out=$2
    xvfb_pid=
    if [ -z "$platform" ]; then
        if command -v Xvfb >/dev/null; then platform=xvfb; else platform=offscreen; fi
    fi
    if [ "$platform" != xvfb ]; then
        export QT_QPA_PLATFORM=offscreen
        return
    fi
    # Xvfb picks a free display and writes its number to the descriptor
    # given. Without -noreset it would start over whenever its last client
    # left, taking a client that is just connecting with it.
    Xvfb -displayfd 1 -noreset -screen 0 1280x1024x24 -nolisten tcp \
        >"$out/display" 2>"$out/xvfb.log" &
    # shellcheck disable=SC2034 # the caller's clean-up stops it
    xvfb_pid=$!
    for _ in $(seq 100); do
        [ -s "$out/display" ] && break
        sleep 0.1
    done
    if [ ! -s "$out/display" ]; then
        echo "Xvfb did not start" >&2
        cat "$out/xvfb.log" >&2
        exit 1
    fi
    DISPLAY=":$(head -n1 "$out/display")"
    export DISPLAY
    export QT_QPA_PLATFORM=xcb
}
