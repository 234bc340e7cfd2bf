#!/usr/bin/env bash
# The real program in a real window: on a private Xvfb, compare the window at start with the
# headless picture of it, type a line that makes a directory and changes into it, open and
# close the quick help, answer an error box past the help and a click elsewhere, double-click
# in Select Directory, work the system menu by mouse and keys (Close, Move, Size), type
# accented names, move the window, close it with Alt+F4, then check the caption, the
# directory, the exit code and the rectangle in the settings file.
# usage: run.sh VINTO GRAB SHOT   (exit 77: skipped)
set -u
vinto=$1 grab=$2 shot=$3

here=$(cd "$(dirname "$0")" && pwd)
. "$here/common.sh"
require_tools Xvfb xdotool xprop xdpyinfo openbox xmodmap

begin_e2e run

start_xvfb
# VINTO_E2E_BARE=1: the same on a display without a window manager, as some users run it.
[ "${VINTO_E2E_BARE:-0}" = 1 ] || start_wm
map_keys eacute

mkdir -p "$work/drive" "$work/config" "$work/config-headless"
cd "$work/drive" || fail "no working directory"
export LSAN_OPTIONS="suppressions=$here/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

# What the window should look like at start, drawn on the headless backend.
XDG_CONFIG_HOME="$work/config-headless" "$shot" render "$work/headless.png" "$work/headless-off.png" ||
    fail "no headless picture"

# The run with a window manager starts from the font kept in the cache, as most starts do
# (drawing without FreeType); the bare one sizes the font and keeps it.
kept_font="$XDG_CACHE_HOME/vinto/system-font"
if [ "${VINTO_E2E_BARE:-0}" != 1 ]; then
    "$shot" keep-font "$XDG_CACHE_HOME/vinto" && [ -s "$kept_font" ] || fail "the font was not kept"
fi

XDG_CONFIG_HOME="$work/config" "$vinto" >"$work/vinto.log" 2>&1 &
vinto_pid=$!
window=$(timeout 15 xdotool search --sync --onlyvisible --name 'Vinto' | head -1)
[ -n "$window" ] || fail "no window appeared"
xdotool mousemove --window "$window" 200 40
xdotool windowfocus "$window" 2>/dev/null

# The real window shows what the headless backend drew; the caret blinks, so look a few times.
same() {
    "$grab" "$window" "$work/real.png" && "$shot" compare "$work/headless.png" "$work/real.png" "$work/diff.png"
}
await 50 same || {
    same
    fail "the real window differs from the headless picture (headless.png, real.png, diff.png)"
}
# A blink sends only the caret's pixels; the other phase, too, must be the whole picture.
same_off() {
    "$grab" "$window" "$work/real-off.png" &&
        "$shot" compare "$work/headless-off.png" "$work/real-off.png" "$work/diff-off.png"
}
await 50 same_off || {
    same_off
    fail "with the caret off the real window differs (headless-off.png, real-off.png, diff-off.png)"
}
await 50 same || fail "the caret came back wrong (headless.png, real.png, diff.png)"
if [ "${VINTO_E2E_BARE:-0}" != 1 ]; then
    ! grep -q libfreetype "/proc/$vinto_pid/maps" || fail "FreeType was loaded although the font was kept"
else
    [ -s "$kept_font" ] || fail "the real window did not keep the font"
fi

xdotool type --delay 20 "md e2e ; cd e2e"
xdotool key Return
caption_ends_in_e2e() { xdotool getwindowname "$window" | grep -q '\\e2e '; }
await 50 caption_ends_in_e2e || fail "caption is \"$(xdotool getwindowname "$window")\", not in e2e"
[ -d "$work/drive/e2e" ] || fail "the directory e2e was not made"

# F1 opens the quick help in a window of its own; Esc closes it and the keyboard comes back.
xdotool key F1
help_up() { xdotool search --onlyvisible --name 'Vinto Quick Help'; }
await 50 help_up || fail "F1 showed no help"
xdotool key Escape
await 50 eval '! help_up' || fail "Esc left the help up"

# An error box: a click into the main window while it is up takes the keyboard there; a
# click back on the box and the help over it, gone again, leave the keyboard with the box;
# once it is answered, a line typed into the main window runs.
others() { xdotool search --onlyvisible --name '.' | grep -vx "$window"; }
xdotool type --delay 20 "cd nowhere ; cd ."
xdotool key Return
await 50 others || fail "no error box came up"
box=$(others | head -1)
xdotool mousemove --window "$window" 100 35 click 1
xdotool key Home shift+End
xdotool type --delay 20 "typed"
sleep 0.3
xdotool search --onlyvisible --name '.' | grep -qx "$box" || fail "typing into the main window answered the box"
xdotool mousemove --window "$box" 30 40 click 1
xdotool key F1
await 50 help_up || fail "F1 over the box showed no help"
xdotool key Escape
await 50 eval '! help_up' || fail "Esc left the help over the box up"
xdotool key alt+n
await 50 eval '! others' || fail "the box did not answer Alt+N after the help"
xdotool type --delay 20 "md typed1"
xdotool key Return
await 50 test -d "$work/drive/e2e/typed1" || fail "the line typed after the box did not run"

# A double click on "[..]" in Select Directory: each click of it goes up a level.
xdotool type --delay 20 "md one ; cd one ; md two ; cd two"
xdotool key Return
await 50 eval 'xdotool getwindowname "$window" | grep -q "\\two "' || fail "did not get into e2e\\one\\two"
xdotool key alt+i
picker_up() { xdotool search --onlyvisible --name '^Select Directory$'; }
await 50 picker_up || fail "Alt+I showed no Select Directory"
picker=$(picker_up | head -1)
xdotool mousemove --window "$picker" 32 91 click --repeat 2 --delay 60 1
sleep 0.3
xdotool key Return
await 50 eval '! picker_up' || fail "Enter left Select Directory up"
await 50 caption_ends_in_e2e || fail "a double click on [..] led to \"$(xdotool getwindowname "$window")\", not two levels up"

# The system menu: a click on the help's system-menu box and one on Close; a double click on
# the box; Alt+Space, Move and the arrows on the main window.
xdotool key F1
await 50 help_up || fail "F1 showed no help"
help=$(help_up | head -1)
xdotool mousemove --window "$help" 13 13 click 1
sleep 0.3
xdotool mousemove --window "$help" 45 131 click 1
await 50 eval '! help_up' || fail "Close in the help's system menu left it up"
xdotool key F1
await 50 help_up || fail "F1 showed no help"
help=$(help_up | head -1)
xdotool mousemove --window "$help" 13 13 click --repeat 2 --delay 60 1
await 50 eval '! help_up' || fail "a double click on the help's system-menu box left it up"
place() { xdotool getwindowgeometry "$window" | sed -n 's/.*Position: \([0-9]*\),\([0-9]*\).*/\1 \2/p'; }
read -r x0 y0 <<<"$(place)"
xdotool key alt+space
sleep 0.2
xdotool key m Right Right Right Right Down Return
moved_by_keys() { [ "$(place)" = "$((x0 + 32)) $((y0 + 8))" ]; }
await 30 moved_by_keys || fail "Move from the system menu left the window at $(place), not 32, 8 from $x0 $y0"
# Size: the first Down picks the bottom edge, twenty more drag it 160 pixels; F10 then gives
# the default size back.
xdotool key alt+space
sleep 0.2
xdotool key s Down
for _ in $(seq 20); do xdotool key Down; done
xdotool key Return
tall() { xdotool getwindowgeometry "$window" | grep -q 'Geometry: 460x239'; }
await 30 tall || fail "Size from the system menu left the window at $(xdotool getwindowgeometry "$window" | tail -1)"
xdotool key F10
await 30 eval 'xdotool getwindowgeometry "$window" | grep -q "Geometry: 460x79"' || fail "F10 did not give the default size"

# Typed accents name the host's UTF-8 directory, and the caption shows them lower-cased.
xdotool type --delay 20 "md Données ; cd DONNéES"
xdotool key Return
caption_in_donnees() { xdotool getwindowname "$window" | grep -q '\\données '; }
await 50 caption_in_donnees || fail "caption is \"$(xdotool getwindowname "$window")\", not in données"
[ -d "$work/drive/e2e/Données" ] || fail "no directory Données: $(ls "$work/drive/e2e" | od -c | head -3)"

# A move by the desktop reaches the program, which keeps it for the settings file.
xdotool windowmove "$window" 300 200
moved() { xdotool getwindowgeometry "$window" | grep -q 'Position: 300,200'; }
await 30 moved || fail "the window did not move"
sleep 0.5

xdotool key alt+F4
if [ "${VINTO_E2E_BARE:-0}" = 1 ]; then
    # Alone on its display, Vinto is the session's shell: closing asks "Quit Windows?" first.
    await 50 others || fail "Alt+F4 of the shell asked nothing"
    xdotool key Return
fi
await 100 eval '! kill -0 "$vinto_pid"' || fail "Alt+F4 did not end the program"
wait "$vinto_pid"
status=$?
vinto_pid=
[ "$status" = 0 ] || fail "exit code $status"

settings=$(find "$work/config" -iname 'vinto.ini' | head -1)
[ -n "$settings" ] || fail "no settings file was written"
grep -q 'left=0300| top=0200| right=0760| bottom=0279' "$settings" ||
    fail "the settings file keeps another rectangle: $(sed -n 12p "$settings")"
echo "e2e: passed"
