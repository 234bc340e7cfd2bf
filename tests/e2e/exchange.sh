#!/usr/bin/env bash
# What the real program exchanges with other programs under a window manager: text another
# program put on the clipboard is pasted into the command box and run, text copied from the
# box reaches another program, and files dragged from another program (XDND) join the
# command line, a name with blanks in double quotes. The window answers the window manager's
# ping as soon as it shows, and closes when the window manager asks it to.
# VINTO_E2E_DEPTH=16: the same on a 16-bit screen, where SDL makes the window from the start.
# usage: exchange.sh VINTO XCLIENT   (exit 77: skipped)
set -u
vinto=$1 xclient=$2

here=$(cd "$(dirname "$0")" && pwd)
. "$here/common.sh"
require_tools Xvfb xdotool xprop xdpyinfo openbox

begin_e2e exchange

start_xvfb
start_wm
mkdir -p "$work/drive" "$work/config"
cd "$work/drive" || fail "no working directory"
export LSAN_OPTIONS="suppressions=$here/lsan.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
export XDG_CONFIG_HOME="$work/config"

"$vinto" >"$work/vinto.log" 2>&1 &
vinto_pid=$!
window=$(timeout 15 xdotool search --sync --onlyvisible --name 'Vinto Command Shell$' | head -1)
[ -n "$window" ] || fail "no window appeared"
"$xclient" ping "$window" || fail "the window did not answer the window manager's ping"
xdotool windowfocus --sync "$window" 2>/dev/null

# The box's whole line, through the clipboard, as another program reads it.
copied_line() {
    xdotool windowfocus --sync "$window" 2>/dev/null
    xdotool key End shift+Home ctrl+c
    "$xclient" paste >"$work/pasted" 2>/dev/null && [ -s "$work/pasted" ]
}

# Pasted from another program and run.
"$xclient" copy "md fromclip" >"$work/copy.out" 2>&1 &
copy_pid=$!
await 50 grep -q owner "$work/copy.out" || fail "the other program could not take the clipboard"
xdotool key ctrl+v Return
await 50 test -d "$work/drive/fromclip" || fail "the pasted line did not run"
wait "$copy_pid" || fail "the other program was never asked for its text"

# Copied to another program.
xdotool type --delay 10 "echo from vinto"
await 50 copied_line || fail "the other program found no text on the clipboard"
[ "$(cat "$work/pasted")" = "echo from vinto" ] || fail "the other program read \"$(cat "$work/pasted")\""
xdotool key Escape

# Dropped from another program.
touch "$work/drive/one.txt" "$work/drive/two words.txt"
"$xclient" drop "$window" "file://$work/drive/one.txt" "file://${work// /%20}/drive/two%20words.txt" ||
    fail "the drop did not go through"
dropped() { copied_line && grep -q 'one\.txt' "$work/pasted" && grep -q '"[^"]*two words\.txt"' "$work/pasted"; }
await 50 dropped || fail "the dropped names are not on the command line: \"$(cat "$work/pasted")\""

close_as_window_manager "$xclient" "$window"
[ -s "$work/vinto.log" ] && fail "the program printed something"
echo "e2e: passed"
