#!/usr/bin/env bash
# The DOS window on a real display: with Wait on, "dir" typed into the real program opens a
# terminal running vinto-dos in Vinto's directory, the listing and the pause show, and one
# key ends the interpreter and closes the window. "ls" does the same as a console program,
# while a program linked to the X library starts on its own. The "&DOS" button's prompt
# takes typed accents and Greek as the host's UTF-8. Then, with no terminal, the
# same command ends in a box that says there is no terminal.
# usage: dos_window.sh VINTO DISPLAY_FIXTURE   (vinto-dos beside VINTO; exit 77: skipped)
set -u
vinto=$1
display_fixture=$2

here=$(cd "$(dirname "$0")" && pwd)
. "$here/common.sh"
require_tools Xvfb xdotool xprop xdpyinfo openbox xterm xmodmap

[ -x "$(dirname "$vinto")/vinto-dos" ] || { echo "e2e: FAILED: no vinto-dos beside $vinto"; exit 1; }
begin_e2e dos terminal_pid

fail() {
    echo "e2e: FAILED: $*"
    [ -s "$work/vinto.log" ] && sed 's/^/  vinto: /' "$work/vinto.log" | head -40
    [ -s "$work/terminal.args" ] && echo "  terminal started as: $(tr '\n' ' ' <"$work/terminal.args")"
    [ -s "$work/terminal.log" ] && sed 's/^/  terminal: /' "$work/terminal.log" | head -40
    failed=1
    exit 1
}

start_xvfb
start_wm
map_keys Greek_OMEGA eacute

# Wait on, so the command goes through the batch file that ends with the pause.
mkdir -p "$work/drive" "$work/config/vinto" "$work/nothing"
printf '\r\n%.0s' $(seq 10) >"$work/config/vinto/Vinto.INI"
printf 'wait notop\r\nleft=0100| top=0050| right=0560| bottom=0129\r\nNoAlarm\r\n' >>"$work/config/vinto/Vinto.INI"
echo "seen in the listing" >"$work/drive/Listed-By-Dir.txt"

# The user's terminal: xterm keeping a log of all it shows, noting its pid, how it was
# started, and the interpreter's exit code once that has ended.
cat >"$work/terminal.sh" <<EOF
#!/bin/sh
echo \$\$ >"$work/terminal.pid"
printf '%s\n' "\$@" >"$work/terminal.args"
[ "\$1" = -e ] && shift
exec xterm -l -lf "$work/terminal.log" -e /bin/sh -c '"\$@"; echo \$? >"\$0"' "$work/interpreter.status" "\$@"
EOF
chmod +x "$work/terminal.sh"

cd "$work/drive" || fail "no working directory"
export LSAN_OPTIONS="suppressions=$here/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
export XDG_CONFIG_HOME="$work/config"

# Starts Vinto with the environment given before it and waits for its window.
start_vinto() {
    env "$@" "$vinto" >"$work/vinto.log" 2>&1 &
    vinto_pid=$!
    window=$(timeout 15 xdotool search --sync --onlyvisible --name 'Vinto Command Shell' | head -1)
    [ -n "$window" ] || fail "no window appeared"
    xdotool mousemove --window "$window" 200 40
    xdotool windowfocus --sync "$window" 2>/dev/null
}

# Alt+F4 ends the program, which must leave with code 0 (no leak, no sanitizer report).
close_vinto() {
    xdotool windowfocus --sync "$window" 2>/dev/null
    xdotool key alt+F4
    await 100 ended "$vinto_pid" || fail "Alt+F4 did not end the program"
    wait "$vinto_pid"
    local status=$?
    vinto_pid=
    [ "$status" = 0 ] || fail "exit code $status"
}

pause_shown() { grep -q 'Press any key to continue \. \. \.' "$work/terminal.log"; }

# Types a command into Vinto, and waits for the terminal it opens and the pause of Wait.
# Sets terminal_pid and terminal_window.
open_dos_window() {
    rm -f "$work/terminal.pid" "$work/terminal.log" "$work/interpreter.status"
    xdotool windowfocus --sync "$window" 2>/dev/null
    xdotool type --delay 20 "$1"
    xdotool key Return
    await 100 test -s "$work/terminal.pid" || fail "$1: no terminal was started"
    terminal_pid=$(cat "$work/terminal.pid")
    terminal_window=$(timeout 10 xdotool search --sync --onlyvisible --class '^xterm$' | head -1)
    [ -n "$terminal_window" ] || fail "$1: no terminal window appeared"
    await 100 pause_shown || fail "$1: the pause did not show"
}

# The pause holds the window until a key comes; the key ends the interpreter and the
# terminal with it.
close_dos_window_with_key() {
    sleep 0.3
    [ -e "$work/interpreter.status" ] && fail "the interpreter ended without a key"
    running "$terminal_pid" || fail "the terminal closed without a key"
    xdotool windowfocus --sync "$terminal_window" || fail "the terminal window cannot take the focus"
    xdotool key x
    await 100 test -s "$work/interpreter.status" || fail "the key did not end the interpreter"
    [ "$(cat "$work/interpreter.status")" = 0 ] || fail "the interpreter ended with code $(cat "$work/interpreter.status")"
    await 100 ended "$terminal_pid" || fail "the terminal did not end with the interpreter"
    terminal_pid=
    await 50 no_window --class '^xterm$' || fail "the terminal window stayed"
}

start_vinto TERMINAL="$work/terminal.sh"
open_dos_window dir
grep -q 'Listed-By-Dir\.txt' "$work/terminal.log" || fail "the listing does not show the drive's file"
grep -q ' 1 file(s) ' "$work/terminal.log" || fail "the listing has no totals line for the one file"
title=$(xdotool getwindowname "$terminal_window")
[ "$title" = "Vinto-DOS" ] || fail "the terminal window is called \"$title\""
close_dos_window_with_key

# A host program without windows is a console program: it runs in the DOS window, and with
# Wait its output stays there until a key.
open_dos_window ls
grep -q 'Listed-By-Dir\.txt' "$work/terminal.log" || fail "ls: the terminal does not show the listing"
close_dos_window_with_key

# A program with windows still starts on its own, with no DOS window.
cp "$display_fixture" "$work/drive/viewer" || fail "cannot copy the display fixture"
rm -f "$work/terminal.pid"
xdotool windowfocus --sync "$window" 2>/dev/null
xdotool type --delay 20 "viewer started.txt"
xdotool key Return
await 100 test -s "$work/drive/started.txt" || fail "the program with windows did not start"
[ "$(cat "$work/drive/started.txt")" = display ] || fail "something else wrote started.txt"
# Through a DOS window the terminal would have started before the program could write.
[ -e "$work/terminal.pid" ] && fail "a DOS window opened for a program with windows"
running "$vinto_pid" || fail "Vinto ended with the DOS window"
close_vinto

# With Wait on, a line of two DOS commands opens two windows at once: each runs its own
# command, and the del waits, saying so, until the copy's window has ended with its key.
printf A >"$work/drive/one.doc"
printf B >"$work/drive/two.doc"
mkdir -p "$work/drive/backup"
printf '#!/bin/sh\n[ "$1" = -e ] && shift\nexec xterm -l -lf "%s/each-$$.log" -e "$@"\n' "$work" >"$work/each.sh"
chmod +x "$work/each.sh"
start_vinto TERMINAL="$work/each.sh"
xdotool type --delay 20 "copy *.doc backup ; del *.doc"
xdotool key Return
two_windows() { [ "$(xdotool search --onlyvisible --class '^xterm$' | wc -l)" -eq 2 ]; }
await 100 two_windows || fail "the line did not open two DOS windows"
waiting_log() { grep -l 'Waiting for the DOS windows' "$work"/each-*.log 2>/dev/null | head -1; }
some_window_waits() { [ -n "$(waiting_log)" ]; }
await 100 some_window_waits || fail "no window waits for the one before it"
del_log=$(waiting_log)
copy_log=$(ls "$work"/each-*.log | grep -vx "$del_log" | head -1)
copy_paused() { grep -q 'Press any key to continue' "$copy_log"; }
await 100 copy_paused || fail "the copy's window did not reach its pause"
[ "$(cat "$work/drive/backup/one.doc" 2>/dev/null)" = A ] || fail "the copy did not copy one.doc"
[ -e "$work/drive/one.doc" ] && [ -e "$work/drive/two.doc" ] || fail "the del ran before the copy's window ended"
copy_pid=$(basename "$copy_log" .log | sed 's/^each-//')
del_pid=$(basename "$del_log" .log | sed 's/^each-//')
copy_window=$(xdotool search --onlyvisible --pid "$copy_pid" | head -1)
[ -n "$copy_window" ] || fail "the copy's window cannot be found"
xdotool windowfocus --sync "$copy_window" || fail "the copy's window cannot take the focus"
xdotool key x
await 100 ended "$copy_pid" || fail "the key did not end the copy's window"
docs_gone() { [ ! -e "$work/drive/one.doc" ] && [ ! -e "$work/drive/two.doc" ]; }
await 100 docs_gone || fail "the del did not run once the copy's window had ended"
[ "$(cat "$work/drive/backup/two.doc" 2>/dev/null)" = B ] || fail "the copies went with the originals"
del_window=$(xdotool search --onlyvisible --pid "$del_pid" | head -1)
[ -n "$del_window" ] || fail "the del's window cannot be found"
xdotool windowfocus --sync "$del_window" || fail "the del's window cannot take the focus"
xdotool key x
await 100 ended "$del_pid" || fail "the key did not end the del's window"
close_vinto

# The prompt of the "&DOS" button, in a terminal with a UTF-8 locale: accents and Greek
# typed into the line editor reach the host as the UTF-8 they were typed as.
rm -f "$work/terminal.pid" "$work/terminal.log" "$work/interpreter.status"
start_vinto TERMINAL="$work/terminal.sh" LC_ALL=C.UTF-8
xdotool key alt+d
await 100 test -s "$work/terminal.pid" || fail "the DOS button started no terminal"
terminal_pid=$(cat "$work/terminal.pid")
terminal_window=$(timeout 10 xdotool search --sync --onlyvisible --class '^xterm$' | head -1)
[ -n "$terminal_window" ] || fail "no terminal window for the prompt"
prompt_shown() { grep -q 'DRIVE>' "$work/terminal.log"; }
await 100 prompt_shown || fail "the prompt did not show"
xdotool windowfocus --sync "$terminal_window" || fail "the terminal window cannot take the focus"
xdotool type --delay 30 "md Ωmega-café"
xdotool key Return
await 100 test -d "$work/drive/Ωmega-café" || fail "md made $(ls "$work/drive" | od -c | head -4)"
xdotool type --delay 30 "exit"
xdotool key Return
await 100 ended "$terminal_pid" || fail "exit did not end the prompt"
terminal_pid=
close_vinto

# No terminal anywhere: the start fails and the user is told, rather than nothing happening.
start_vinto -u TERMINAL PATH="$work/nothing"
xdotool type --delay 20 "dir"
xdotool key Return
no_terminal='^Error: No terminal program found: install xterm or set TERMINAL$'
box=$(timeout 15 xdotool search --sync --onlyvisible --name "$no_terminal" | head -1)
[ -n "$box" ] || fail "no box saying there is no terminal"
xdotool windowfocus --sync "$box" 2>/dev/null
xdotool key Return
await 50 no_window --name "$no_terminal" || fail "Enter did not close the box"
close_vinto
echo "e2e: passed"
