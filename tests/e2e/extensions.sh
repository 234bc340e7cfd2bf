#!/usr/bin/env bash
# The real window's extensions: a saved rectangle off the screen starts on it, Tab completes
# a directory name, F8 recalls a line by its beginning, F7 lists the lines, and the history
# is in its file after the close; the settings file stays as it was written. With no session
# message bus named, the start launches none, and programs started inherit the environment as
# it was (no bus address, no compose cache folder).
# usage: extensions.sh VINTO   (exit 77: skipped)
set -u
vinto=$1

here=$(cd "$(dirname "$0")" && pwd)
. "$here/common.sh"
require_tools Xvfb xdotool xprop xdpyinfo openbox xmodmap xterm

begin_e2e extensions

start_xvfb
start_wm

mkdir -p "$work/drive/tabdir" "$work/config/vinto"
cd "$work/drive" || fail "no working directory"
export LSAN_OPTIONS="suppressions=$here/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

# Saved on a monitor to the right that is no longer there.
ini="$work/config/vinto/Vinto.INI"
printf '%s\r\n' "" "" "" "" "" "" "" "" "" "" "nowait notop" \
    "left=3000| top=0900| right=3460| bottom=0982" "NoAlarm" >"$ini"
cp "$ini" "$work/ini.before"

# A message bus launcher that only leaves a mark, first on the PATH; a program that writes
# down the environment it was given.
mkdir -p "$work/bin"
printf '#!/bin/sh\ntouch "%s"\nexit 1\n' "$work/bus-launched" >"$work/bin/dbus-launch"
printf '#!/bin/sh\nenv >"%s"\n' "$work/child.env" >"$work/bin/dumpenv"
chmod +x "$work/bin/dbus-launch" "$work/bin/dumpenv"

env -u DBUS_SESSION_BUS_ADDRESS PATH="$work/bin:$PATH" XDG_CONFIG_HOME="$work/config" VINTO_SCALE=1 "$vinto" \
    >"$work/vinto.log" 2>&1 &
vinto_pid=$!
window=$(timeout 15 xdotool search --sync --onlyvisible --name 'Vinto' | head -1)
[ -n "$window" ] || fail "no window appeared"

# Against the right and bottom edges of the 1024 x 768 screen, with its size: where the
# program put it, not the window manager.
placed() { xdotool getwindowgeometry "$window" | grep -q 'Position: 564,686'; }
await 50 placed || fail "the window is not on the screen: $(xdotool getwindowgeometry "$window")"
xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus "$window" 2>/dev/null
caption_has() { xdotool getwindowname "$window" | grep -qF -- "$1"; }
await 50 caption_has 'Vinto' || fail "no caption"

[ -e "$work/bus-launched" ] && fail "the start launched a message bus"
xdotool type --delay 30 "dumpenv"
xdotool key Return
await 50 test -s "$work/child.env" || fail "the program typed did not start"
# A script is a console program: its DOS window closes when it ends; the keyboard comes back.
await 50 no_window --class '^xterm$' || fail "the DOS window stayed"
xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus "$window" 2>/dev/null
grep -qE '^(DBUS_SESSION_BUS_ADDRESS|XCOMPOSECACHE)=' "$work/child.env" &&
    fail "a program started inherits what only SDL's start was given: $(grep -E '^(DBUS|XCOMPOSE)' "$work/child.env")"

# Tab completes "tab" to the directory "tabdir\": the line then changes into it.
xdotool type --delay 30 "cd tab"
xdotool key Tab
xdotool key Return
await 50 caption_has '\tabdir ' || fail "Tab did not complete: caption \"$(xdotool getwindowname "$window")\""

xdotool type --delay 30 'cd ..'
xdotool key Return
await 50 eval '! caption_has "\\tabdir "' || fail "cd .. did not leave tabdir"

# F8 brings back "cd tabdir\" from "cd t", and Enter runs it again.
xdotool type --delay 30 "cd t"
xdotool key F8
xdotool key Return
await 50 caption_has '\tabdir ' || fail "F8 did not recall the line: caption \"$(xdotool getwindowname "$window")\""

# F7 shows the list in a window of its own; Esc closes it.
xdotool key F7
list_up() { xdotool search --onlyvisible --name '^History$'; }
await 50 list_up || fail "F7 showed no list"
xdotool key Escape
await 50 eval '! list_up' || fail "Esc left the list up"

xdotool key alt+F4
await 100 eval '! kill -0 "$vinto_pid"' || fail "Alt+F4 did not end the program"
wait "$vinto_pid"
status=$?
vinto_pid=
[ "$status" = 0 ] || fail "exit code $status"

history="$work/config/vinto/Vinto.HST"
[ -f "$history" ] || fail "no history file was written"
expected=$(printf '%s\r\n' "Vinto history 4" 'dumpenv' 'cd tabdir\' 'cd ..' 'cd tabdir\')
[ "$(cat "$history")" = "$expected" ] || fail "the history file holds: $(cat -A "$history")"
cmp -s "$ini" "$work/ini.before" || fail "the settings file was rewritten: $(sed -n 12p "$ini")"
echo "e2e: passed"
