#!/usr/bin/env bash
# The main window under a window manager: the window manager sizes it (the height rule:
# 80 to 236 becomes 79 after the pause, 237 and more stay), so does a drag on the program's
# own frame, the caption and the window manager move it, it minimises and comes back with
# its pixels, and Top makes it stay above (_NET_WM_STATE_ABOVE), also from the start.
# usage: wm.sh VINTO GRAB SHOT   (exit 77: skipped)
set -u
vinto=$1 grab=$2 shot=$3

here=$(cd "$(dirname "$0")" && pwd)
. "$here/common.sh"
require_tools Xvfb xdotool xprop xdpyinfo openbox

begin_e2e wm

start_xvfb
mkdir -p "$work/drive" "$work/config/vinto" "$work/config-headless"
cd "$work/drive" || fail "no working directory"
export LSAN_OPTIONS="suppressions=$here/lsan.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
export XDG_CONFIG_HOME="$work/config"
XDG_CONFIG_HOME="$work/config-headless" "$shot" render "$work/headless.png" || fail "no headless picture"

"$vinto" >"$work/vinto.log" 2>&1 &
vinto_pid=$!
window=$(timeout 15 xdotool search --sync --onlyvisible --name 'Vinto Command Shell$' | head -1)
[ -n "$window" ] || fail "no window appeared"
xprop -id "$window" _NET_WM_ICON | grep -q 'Icon (64 x 64)' || fail "the window has no 64 x 64 icon"

same() {
    "$grab" "$window" "$work/real.png" && "$shot" compare "$work/headless.png" "$work/real.png" "$work/diff.png"
}

# The window manager starts after the program, and starts again: it draws no frame of its own
# around the program's, and the window keeps its pixels.
frameless() { xprop -id "$window" _NET_FRAME_EXTENTS | grep -q '= 0, 0, 0, 0$'; }
start_wm
await 50 frameless || fail "a window manager started later framed the window: $(xprop -id "$window" _NET_FRAME_EXTENTS)"
stop_wm
start_wm
await 50 frameless || fail "a restarted window manager framed the window: $(xprop -id "$window" _NET_FRAME_EXTENTS)"
xdotool windowactivate --sync "$window" 2>/dev/null
await 50 same || { same; fail "after the window manager's restart the window differs from the headless picture"; }

geometry() { xdotool getwindowgeometry "$window" | tr '\n' ' '; }
at() { geometry | grep -q "Position: $1 .*Geometry: $2"; }
sized() { geometry | grep -q "Geometry: $1"; }

xdotool windowmove "$window" 100 100
await 50 at 100,100 460x79 || fail "the window manager did not move the window: $(geometry)"

# Sizing by the window manager, with the height rule.
xdotool windowsize "$window" 460 150
await 50 sized 460x79 || fail "a height of 150 did not become 79: $(geometry)"
xdotool windowsize "$window" 460 300
await 30 sized 460x300 || fail "the window manager could not size the window: $(geometry)"
await 10 eval '! sized 460x300' && fail "a height of 300 did not stay: $(geometry)"

# A drag with the left button from one screen point to another, held until the window
# manager, which takes over the pointer once the program hands it the drag, follows it.
drag() {
    local from_x=$1 from_y=$2 to_x=$3 to_y=$4
    shift 4
    xdotool mousemove "$from_x" "$from_y" mousedown 1
    for step in $(seq 50); do
        xdotool mousemove "$to_x" $((to_y + step % 2))
        "$@" && break
        sleep 0.1
    done
    xdotool mousemove "$to_x" "$to_y" mouseup 1
}

# Sizing by the program's own frame: the bottom edge dragged up to 120 high snaps to 79,
# the right edge dragged out widens the window.
drag 300 398 300 220 eval 'geometry | grep -q "Geometry: 460x12[01] "'
await 50 sized 460x79 || fail "dragging the frame to 120 high did not give 79: $(geometry)"
drag 559 140 619 140 eval 'geometry | grep -q "Geometry: 52[01]x79 "'
await 50 sized 520x79 || fail "dragging the right edge did not widen the window: $(geometry)"

# Moving by the caption.
drag 300 108 350 148 eval 'geometry | grep -q "Position: 15[01],14[01] "'
await 50 at 150,140 520x79 || fail "dragging the caption did not move the window: $(geometry)"
xdotool windowsize "$window" 460 79
await 50 sized 460x79 || fail "no way back to 460 x 79: $(geometry)"

# Minimised and back: the window shows what it showed.
xdotool windowminimize --sync "$window" || fail "the window manager could not minimise the window"
xdotool windowactivate --sync "$window" 2>/dev/null
await 50 xdotool search --onlyvisible --name 'Vinto Command Shell$' || fail "the window did not come back"
await 50 same || { same; fail "the restored window differs from the headless picture"; }

# Top: the check box tells the window manager to keep the window above.
above() { xprop -id "$window" _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE; }
xdotool mousemove --window "$window" 170 64 click 1
await 50 above || fail "Top did not keep the window above: $(xprop -id "$window" _NET_WM_STATE)"
xdotool mousemove --window "$window" 170 64 click 1
await 50 eval '! above' || fail "Top off left the window above"

terminate_vinto
[ -s "$work/vinto.log" ] && fail "the program printed something"

# Started with Top on, it is above from its first frame, and Top off lets it go.
printf '\r\n%.0s' $(seq 10) >"$work/config/vinto/Vinto.INI"
printf 'nowait top\r\nleft=0100| top=0050| right=0560| bottom=0129\r\nNoAlarm\r\n' >>"$work/config/vinto/Vinto.INI"
"$vinto" >"$work/vinto.log" 2>&1 &
vinto_pid=$!
window=$(timeout 15 xdotool search --sync --onlyvisible --name 'Vinto Command Shell$' | head -1)
[ -n "$window" ] || fail "no window appeared"
await 50 above || fail "started with Top on, the window is not above: $(xprop -id "$window" _NET_WM_STATE)"
xdotool mousemove --window "$window" 170 64 click 1
await 50 eval '! above' || fail "Top off left the window that started above"
terminate_vinto "started with Top on: "

# The alarm fires while the window is minimised: its notice comes up, the window stays
# minimised, and restored afterwards it shows what it showed.
when=$(date -d '+4 sec' '+%H:%M:%S  %m/%d/%Y')
{
    printf '\r\n%.0s' $(seq 10)
    printf 'nowait notop\r\nleft=0100| top=0050| right=0560| bottom=0129\r\n%s MESSAGE: wake up\r\n' "$when"
} >"$work/config/vinto/Vinto.INI"
"$vinto" >"$work/vinto.log" 2>&1 &
vinto_pid=$!
window=$(timeout 15 xdotool search --sync --onlyvisible --name 'Vinto Command Shell$' | head -1)
[ -n "$window" ] || fail "no window appeared"
iconic() { xprop -id "$window" WM_STATE | grep -q 'window state: Iconic'; }
xdotool windowminimize --sync "$window" || fail "the window manager could not minimise the window"
await 20 iconic || fail "the window did not stay minimised"
notice=$(timeout 15 xdotool search --sync --onlyvisible --name '^Alarm Notice:$' | head -1)
[ -n "$notice" ] || fail "the alarm's notice did not come"
iconic || fail "the alarm brought the window back without its pixels being asked for"
xdotool windowfocus --sync "$notice" 2>/dev/null
xdotool key Return
await 50 eval '! xdotool search --onlyvisible --name "^Alarm Notice:$"' || fail "Enter did not close the notice"
xdotool windowactivate --sync "$window" 2>/dev/null
await 50 eval '! iconic' || fail "the window did not come back"
await 50 same || { same; fail "the window restored after the alarm differs from the headless picture"; }
terminate_vinto "after the alarm: "
echo "e2e: passed"
