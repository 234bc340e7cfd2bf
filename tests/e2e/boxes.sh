#!/usr/bin/env bash
# Boxes and dialogs on a real display: an error box is wide enough for its whole caption; a
# box taller than the screen, owned by a main window standing in the screen's corner, comes
# up wholly on the screen with its OK button where a click reaches it, and so does a dialog
# of that window; a second copy of the program says it is not needed and ends.
# usage: boxes.sh VINTO SHOT   (exit 77: skipped)
set -u
vinto=$1 shot=$2

here=$(cd "$(dirname "$0")" && pwd)
. "$here/common.sh"
require_tools Xvfb xdotool xprop xdpyinfo openbox

begin_e2e boxes second_pid

# The geometry of a window as "X Y W H".
geometry() {
    xdotool getwindowgeometry "$1" | awk '/Position:/ { split($2, p, ","); x = p[1]; y = p[2] }
        /Geometry:/ { split($2, s, "x"); print x, y, s[1], s[2] }'
}
box_named() {
    local id
    id=$(xdotool search --onlyvisible --name "^$1\$" | head -1)
    [ -n "$id" ] && echo "$id"
}
# Clicks the one button of a box at X Y W H: centred at its foot, inside frame and margin.
click_ok() { xdotool mousemove $(($1 + $3 / 2)) $(($2 + $4 - 4 - 16 - 13)) click 1; }

start_xvfb
start_wm
read -r screen_width screen_height < <(xdotool getdisplaygeometry)

# The main window in the bottom right corner of the screen.
mkdir -p "$work/drive" "$work/config/vinto"
printf '\r\n%.0s' $(seq 10) >"$work/config/vinto/Vinto.INI"
printf 'nowait notop\r\nleft=0560| top=0680| right=1020| bottom=0759\r\nNoAlarm\r\n' >>"$work/config/vinto/Vinto.INI"
cd "$work/drive" || fail "no working directory"
export LSAN_OPTIONS="suppressions=$here/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

# Sixty more variables than usual: the environment box is taller than the screen.
fillers=()
for i in $(seq -w 60); do fillers+=("VINTO_E2E_FILLER_$i=a line of the environment box"); done
env "${fillers[@]}" XDG_CONFIG_HOME="$work/config" "$vinto" >"$work/vinto.log" 2>&1 &
vinto_pid=$!
window=$(timeout 15 xdotool search --sync --onlyvisible --name 'Vinto' | head -1)
[ -n "$window" ] || fail "no window appeared"
xdotool windowfocus "$window" 2>/dev/null

# The error box's caption is the only place that says what went wrong: all of it shows.
xdotool type --delay 20 'cd \nowhere'
xdotool key Return
caption="Error: Invalid Directory"
await 50 box_named "$caption" || fail "no \"$caption\" box"
box=$(box_named "$caption")
read -r x y width height < <(geometry "$box")
needed=$(( $("$shot" measure "$caption") + 19 + 2 * 4 ))
[ "$width" -ge "$needed" ] || fail "the box is $width pixels wide; its caption needs $needed"
click_ok "$x" "$y" "$width" "$height"
await 50 eval '! box_named "$caption"' || fail "a click on OK left the error box up"
xdotool windowfocus "$window" 2>/dev/null

# The environment box, owned by the window in the corner and taller than the screen.
xdotool type --delay 20 'set'
xdotool key Return
caption="DOS Environment Info"
await 50 box_named "$caption" || fail "no \"$caption\" box"
box=$(box_named "$caption")
read -r x y width height < <(geometry "$box")
[ "$x" -ge 0 ] && [ "$y" -ge 0 ] && [ $((x + width)) -le "$screen_width" ] &&
    [ $((y + height)) -le "$screen_height" ] ||
    fail "the box at $x,$y, $width x $height, leaves the $screen_width x $screen_height screen"
click_ok "$x" "$y" "$width" "$height"
await 50 eval '! box_named "$caption"' || fail "a click on OK did not close the box"

# The alarm dialog, which stands below and right of the window's corner, still comes up
# wholly on the screen.
xdotool windowfocus "$window" 2>/dev/null
xdotool key alt+a
caption="Vinto Alarm"
await 50 box_named "$caption" || fail "Alt+A showed no \"$caption\" dialog"
box=$(box_named "$caption")
read -r x y width height < <(geometry "$box")
[ "$x" -ge 0 ] && [ "$y" -ge 0 ] && [ $((x + width)) -le "$screen_width" ] &&
    [ $((y + height)) -le "$screen_height" ] ||
    fail "the dialog at $x,$y, $width x $height, leaves the $screen_width x $screen_height screen"
xdotool windowfocus "$box" 2>/dev/null
xdotool key Escape
await 50 eval '! box_named "$caption"' || fail "Esc left the alarm dialog up"

# A second copy on the same display finds the first one's lock, says so and ends; the
# first keeps running.
XDG_CONFIG_HOME="$work/config" "$vinto" >"$work/second.log" 2>&1 &
second_pid=$!
caption="Notice"
await 100 box_named "$caption" || fail "the second copy showed no \"$caption\" box"
box=$(box_named "$caption")
read -r x y width height < <(geometry "$box")
click_ok "$x" "$y" "$width" "$height"
await 100 eval '! kill -0 "$second_pid"' || fail "the second copy did not end after its notice"
wait "$second_pid" || fail "the second copy ended with $?"
second_pid=
kill -0 "$vinto_pid" || fail "the first copy ended with the second"
[ "$(xdotool search --onlyvisible --name 'Vinto Command Shell' | wc -l)" = 1 ] || fail "two main windows"

xdotool windowfocus "$window" 2>/dev/null
xdotool key alt+F4
await 100 eval '! kill -0 "$vinto_pid"' || fail "Alt+F4 did not end the program"
wait "$vinto_pid"
status=$?
vinto_pid=
[ "$status" = 0 ] || fail "exit code $status"
echo "e2e: passed"
