#!/usr/bin/env bash
# On a 16-bit screen, whose pixels the first window is not drawn in before SDL starts, SDL
# makes the window from the start: under a window manager it shows, answers the window
# manager's ping, runs a typed line and ends when the window manager closes it.
# usage: depth16.sh VINTO XCLIENT   (exit 77: skipped)
set -u
vinto=$1 xclient=$2

here=$(cd "$(dirname "$0")" && pwd)
. "$here/common.sh"
require_tools Xvfb xdotool xprop xdpyinfo openbox

begin_e2e depth16

xvfb_depth=16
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
xdotool type --delay 20 "md deep"
xdotool key Return
await 50 test -d "$work/drive/deep" || fail "the typed line did not run"

close_as_window_manager "$xclient" "$window"
[ -s "$work/vinto.log" ] && fail "the program printed something"
echo "e2e: passed"
