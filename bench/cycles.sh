#!/usr/bin/env bash
# How often the real program survives its windows coming and going, under openbox on a
# private Xvfb: BOXES times a message box opened ("path") and closed (Enter) in one running
# Vinto, then STARTS times Vinto started and closed with Alt+F4. Prints the counts and the
# failures (the program gone, a nonzero exit code, a window that did not come or go);
# asserts nothing. Exits 1 when a cycle failed, so the end-to-end tests can run a few.
# usage: bench/cycles.sh VINTO [BOXES] [STARTS]   (defaults 500 and 200)
set -u
vinto=$1
boxes=${2:-500}
starts=${3:-200}
[ -e "$vinto" ] && vinto=$(cd "$(dirname "$vinto")" && pwd)/$(basename "$vinto")
here=$(cd "$(dirname "$0")/../tests/e2e" && pwd)
. "$here/common.sh"
require_tools Xvfb xdotool xprop openbox

work=$(mktemp -d "${TMPDIR:-/tmp}/vinto-cycles-XXXXXX")
xvfb_pid=
wm_pid=
vinto_pid=
cleanup() {
    [ -n "$vinto_pid" ] && kill "$vinto_pid" 2>/dev/null
    [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP
fail() {
    echo "cycles: $*"
    exit 1
}

start_xvfb
start_wm
mkdir -p "$work/drive" "$work/config"
cd "$work/drive" || exit 1
export XDG_CONFIG_HOME="$work/config"
export LSAN_OPTIONS="suppressions=$here/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

running() { kill -0 "$vinto_pid" 2>/dev/null && [ "$(sed -n 's/^State:[[:space:]]*\(.\).*/\1/p' "/proc/$vinto_pid/status" 2>/dev/null)" != Z ]; }
no_window() { ! xdotool search --onlyvisible --name "$1"; }
failures=0
noted() {
    failures=$((failures + 1))
    [ "$failures" -le 5 ] && echo "  $*" && [ -s "$work/vinto.log" ] && head -3 "$work/vinto.log" | sed 's/^/    vinto: /'
}

# Starts Vinto and waits for its window; empty window when it did not come.
start_vinto() {
    : >"$work/vinto.log"
    "$vinto" >"$work/vinto.log" 2>&1 &
    vinto_pid=$!
    window=$(timeout 15 xdotool search --sync --onlyvisible --name 'Vinto Command Shell$' | head -1)
}

start_vinto
[ -n "$window" ] || fail "no window appeared"
box_failures=0
counted=0
for i in $(seq "$boxes"); do
    xdotool windowfocus --sync "$window" 2>/dev/null
    xdotool type --delay 5 "path"
    xdotool key Return
    box=$(timeout 10 xdotool search --sync --onlyvisible --name '^Dos path$' | head -1)
    if [ -n "$box" ]; then
        xdotool windowfocus --sync "$box" 2>/dev/null
        xdotool key Return
        await 100 no_window '^Dos path$' || { running && noted "box cycle $i: the box stayed"; }
    else
        running && noted "box cycle $i: no box came"
    fi
    if ! running; then
        wait "$vinto_pid"
        noted "box cycle $i: Vinto ended with code $?"
        start_vinto
        [ -n "$window" ] || fail "no window appeared again"
    fi
    [ "$failures" != "$counted" ] && box_failures=$((box_failures + 1))
    counted=$failures
done
if running; then
    xdotool windowfocus --sync "$window" 2>/dev/null && xdotool key alt+F4
    await 100 eval '! running' || kill "$vinto_pid"
    wait "$vinto_pid"
    status=$?
    [ "$status" = 0 ] || noted "after the boxes: exit code $status"
    [ "$failures" != "$counted" ] && box_failures=$((box_failures + 1))
    counted=$failures
fi
vinto_pid=

start_failures=0
for i in $(seq "$starts"); do
    [ "$failures" != "$counted" ] && start_failures=$((start_failures + 1))
    counted=$failures
    start_vinto
    if [ -z "$window" ]; then
        noted "start $i: no window appeared"
        kill "$vinto_pid" 2>/dev/null
        wait "$vinto_pid" 2>/dev/null
        continue
    fi
    xdotool windowfocus --sync "$window" 2>/dev/null
    xdotool key alt+F4
    if ! await 150 eval '! running'; then
        noted "start $i: Alt+F4 did not end the program ($(xdotool search --onlyvisible --name . getwindowname %@ 2>/dev/null | tr '\n' '|'))"
        kill -9 "$vinto_pid"
    fi
    wait "$vinto_pid"
    status=$?
    if [ "$status" != 0 ]; then
        noted "start $i: exit code $status"
    fi
    vinto_pid=
done
[ "$failures" != "$counted" ] && start_failures=$((start_failures + 1))

echo "cycles: message box opened and closed: $boxes, failed: $box_failures"
echo "cycles: started and closed: $starts, failed: $start_failures"
[ $((box_failures + start_failures)) = 0 ]
