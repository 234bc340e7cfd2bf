#!/usr/bin/env bash
# The real program under a window manager, as a desktop user meets it: message boxes and the
# program itself opened and closed again and again, SIGTERM (logout, kill) keeping a change
# of place while a box is up and leaving with code 0, and the display going away ending the
# program within a second with one line.
# usage: desktop.sh VINTO   (exit 77: skipped)
set -u
vinto=$1

here=$(cd "$(dirname "$0")" && pwd)
. "$here/common.sh"
require_tools Xvfb xdotool xprop xdpyinfo openbox

begin_e2e desktop

mkdir -p "$work/drive" "$work/config/vinto"
cd "$work/drive" || fail "no working directory"
export LSAN_OPTIONS="suppressions=$here/lsan.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
export XDG_CONFIG_HOME="$work/config"
settings="$work/config/vinto/Vinto.INI"

start_vinto() {
    "$vinto" >"$work/vinto.log" 2>&1 &
    vinto_pid=$!
    window=$(timeout 15 xdotool search --sync --onlyvisible --name 'Vinto Command Shell$' | head -1)
    [ -n "$window" ] || fail "no window appeared"
}

# Windows coming and going: each close used to risk an X error that ended the program.
bash "$here/../../bench/cycles.sh" "$vinto" "${VINTO_E2E_BOXES:-30}" "${VINTO_E2E_STARTS:-10}" ||
    fail "the open and close cycles failed"

start_xvfb

# Alone on a bare display, as an X session script starts it, Vinto is the shell: closing it
# asks "Quit Windows?". Beside another program's window, or under a window manager (even
# started with setsid, as a service or a window manager's start line does), it closes at once.
close_vinto() {
    xdotool windowfocus --sync "$window" 2>/dev/null
    xdotool key alt+F4
}
ends_with_0() {
    await 100 ended "$vinto_pid" || fail "$1: Alt+F4 did not end the program"
    wait "$vinto_pid"
    local status=$?
    vinto_pid=
    [ "$status" = 0 ] || fail "$1: exit code $status"
}
start_vinto
close_vinto
box=$(timeout 15 xdotool search --sync --onlyvisible --name '^Vinto Command Shell$' | head -1)
[ -n "$box" ] || fail "alone on the display, closing asked nothing"
xdotool windowfocus --sync "$box" 2>/dev/null
xdotool key Return
ends_with_0 "alone, after OK"

xterm -geometry 20x2+600+600 -e sleep 600 &
other_pid=$!
await 100 xdotool search --onlyvisible --class '^xterm$' || fail "no other window appeared"
start_vinto
close_vinto
ends_with_0 "beside another window"
kill "$other_pid"
wait "$other_pid" 2>/dev/null

start_wm
# (setsid --wait lives as long as the program, so its pid stands for the program's.)
setsid --wait "$vinto" >"$work/vinto.log" 2>&1 &
vinto_pid=$!
window=$(timeout 15 xdotool search --sync --onlyvisible --name 'Vinto Command Shell$' | head -1)
[ -n "$window" ] || fail "no window appeared"
close_vinto
ends_with_0 "under a window manager, started with setsid"

# A second copy, after its box, brings the running copy's window back and to the front.
start_vinto
first=$window
iconic() { xprop -id "$first" WM_STATE | grep -q 'window state: Iconic'; }
xdotool windowminimize --sync "$first" || fail "the window manager could not minimise the window"
await 20 iconic || fail "the window did not stay minimised"
"$vinto" >"$work/second.log" 2>&1 &
second_pid=$!
box=$(timeout 15 xdotool search --sync --onlyvisible --name '^Notice$' | head -1)
[ -n "$box" ] || fail "the second copy showed no box"
xdotool windowfocus --sync "$box" 2>/dev/null
xdotool key Return
await 100 ended "$second_pid" || fail "the second copy did not end"
wait "$second_pid" || fail "the second copy ended with code $?"
await 50 eval '! iconic' || fail "the running copy's window stayed minimised"
active() { xprop -root _NET_ACTIVE_WINDOW | grep -qi "$(printf '0x%x' "$first")\$"; }
await 50 active || fail "the running copy's window is not the active one: $(xprop -root _NET_ACTIVE_WINDOW)"
[ -s "$work/second.log" ] && fail "the second copy printed: $(head -3 "$work/second.log")"
kill -TERM "$vinto_pid"
ends_with_0 "SIGTERM"

# SIGTERM while a box waits: the moved window's place is kept, nothing is asked, code 0.
printf '\r\n%.0s' $(seq 10) >"$settings"
printf 'nowait notop\r\nleft=0100| top=0050| right=0560| bottom=0129\r\nNoAlarm\r\n' >>"$settings"
start_vinto
xdotool windowmove "$window" 240 160
moved() { xdotool getwindowgeometry "$window" | grep -q 'Position: 240,160'; }
await 50 moved || fail "the window did not move"
# The program takes a move once the window rests; a box it opens then is centred on the new
# place (x 240 to 700).
box_at_new_place() {
    xdotool windowfocus --sync "$window" 2>/dev/null
    xdotool type --delay 10 "path"
    xdotool key Return
    box=$(timeout 15 xdotool search --sync --onlyvisible --name '^Dos path$' | head -1)
    [ -n "$box" ] || fail "no box came"
    eval "$(xdotool getwindowgeometry --shell "$box")"
    [ $((X + WIDTH / 2 - 470)) -ge -2 ] && [ $((X + WIDTH / 2 - 470)) -le 2 ] && return 0
    xdotool windowfocus --sync "$box" 2>/dev/null
    xdotool key Return
    await 50 no_window --name '^Dos path$' || fail "Enter did not close the box"
    return 1
}
await 20 box_at_new_place || fail "the program did not take the move"
grep -q 'left=0240' "$settings" && fail "saved before the signal"
terminate_vinto "SIGTERM: "
grep -q 'left=0240| top=0160| right=0700| bottom=0239' "$settings" ||
    fail "SIGTERM did not keep the place: $(sed -n 12p "$settings")"
[ -s "$work/vinto.log" ] && fail "SIGTERM printed something"

# The desktop's scale: GDK_SCALE, then the Xft.dpi resource; VINTO_SCALE over both.
scaled() {
    local size=$1
    shift
    env "$@" "$vinto" >"$work/vinto.log" 2>&1 &
    vinto_pid=$!
    window=$(timeout 15 xdotool search --sync --onlyvisible --name 'Vinto Command Shell$' | head -1)
    [ -n "$window" ] || fail "no window appeared ($*)"
    await 50 eval 'xdotool getwindowgeometry "$window" | grep -q "Geometry: $size"' ||
        fail "$*: $(xdotool getwindowgeometry "$window" | tr '\n' ' '), not $size"
    kill -TERM "$vinto_pid"
    await 50 ended "$vinto_pid" || fail "SIGTERM did not end the program"
    wait "$vinto_pid"
    vinto_pid=
}
rm -f "$settings"
scaled 920x158 GDK_SCALE=2
scaled 460x79 GDK_SCALE=2 VINTO_SCALE=1
if command -v xrdb >/dev/null; then
    echo 'Xft.dpi: 192' | xrdb -merge
    scaled 920x158
    echo 'Xft.dpi: 96' | xrdb -merge
fi

# The display goes away: one line, a nonzero code, within a second.
start_vinto
kill -KILL "$xvfb_pid"
wait "$xvfb_pid" 2>/dev/null
xvfb_pid=
await 10 ended "$vinto_pid" || fail "the program still runs a second after its display went"
wait "$vinto_pid"
status=$?
vinto_pid=
[ "$status" != 0 ] || fail "the lost display ended the program with code 0"
[ "$(wc -l <"$work/vinto.log")" = 1 ] || fail "the lost display printed $(wc -l <"$work/vinto.log") lines"
echo "e2e: passed"
