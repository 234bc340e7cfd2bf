# What the end-to-end scripts share: checking their tools, waiting with a limit, and a
# private Xvfb. Sourced; the script calls begin_e2e (its folder, clean-up and `fail`) first.

# A process that is still running; one ended but not yet reaped counts as ended.
running() {
    local state
    state=$(sed -n 's/^State:[[:space:]]*\(.\).*/\1/p' "/proc/$1/status" 2>/dev/null)
    [ -n "$state" ] && [ "$state" != Z ] && [ "$state" != X ]
}
ended() { ! running "$1"; }
# Ends the program with SIGTERM, as the end of a session does, and fails unless it exits 0
# within five seconds; $1, when given, names the moment in the failure.
terminate_vinto() {
    local status
    kill -TERM "$vinto_pid"
    await 50 ended "$vinto_pid" || fail "SIGTERM did not end the program"
    wait "$vinto_pid"
    status=$?
    vinto_pid=
    [ "$status" = 0 ] || fail "${1:-}exit code $status"
}
# Asks the program's window $2 to close as a window manager does, through the test client $1,
# and fails unless the program then ends with exit code 0.
close_as_window_manager() {
    local status
    "$1" close "$2"
    await 100 ended "$vinto_pid" || fail "the window manager's close did not end the program"
    wait "$vinto_pid"
    status=$?
    vinto_pid=
    [ "$status" = 0 ] || fail "closed by the window manager, the program ended with $status"
}
# No visible window that xdotool search finds with these arguments.
no_window() { ! xdotool search --onlyvisible "$@"; }

# Exits 77 (skipped) with one clear line when a tool is missing.
require_tools() {
    local tool
    for tool in "$@"; do
        if ! command -v "$tool" >/dev/null 2>&1; then
            echo "e2e: skipped: $tool is not installed (bash scripts/deps.sh installs $*)"
            exit 77
        fi
    done
}

# Waits up to $1 tenths of a second for the command after it to succeed.
await() {
    local tenths=$1
    shift
    for _ in $(seq "$tenths"); do
        "$@" >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    return 1
}

# Starts a private Xvfb and exports DISPLAY; sets xvfb_pid for the script's clean-up. The
# server picks a free display itself and names it on a pipe once it takes connections
# (-displayfd), so runs started at the same time never race for one. VINTO_E2E_DISPLAY=N
# asks for display :N instead. An argument, once a preferred display, is ignored. The screen
# has 24-bit colour unless VINTO_E2E_DEPTH names another depth.
start_xvfb() {
    local fifo="$work/xvfb.display" display= screen="1024x768x${VINTO_E2E_DEPTH:-24}"
    if [ -n "${VINTO_E2E_DISPLAY:-}" ]; then
        Xvfb ":${VINTO_E2E_DISPLAY#:}" -screen 0 "$screen" -nolisten tcp >"$work/xvfb.log" 2>&1 &
        xvfb_pid=$!
        export DISPLAY=":${VINTO_E2E_DISPLAY#:}"
        await 100 xdpyinfo || fail "Xvfb did not start on $DISPLAY ($(tail -1 "$work/xvfb.log"))"
        return 0
    fi
    mkfifo "$fifo" || fail "cannot make $fifo"
    Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp 3>"$fifo" >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    # The read ends when the server writes its number or dies (the pipe closes).
    read -r -t 20 display <"$fifo"
    rm -f "$fifo"
    [ -n "$display" ] || fail "Xvfb did not start ($(tail -1 "$work/xvfb.log"))"
    export DISPLAY=":$display"
}

# Gives each keysym named a keycode of its own on $DISPLAY, so that xdotool types those
# characters without binding a spare key for a moment, which a busy client may read only
# after the key is unbound again (and then sees no character at all).
map_keys() {
    local keysym
    for keysym in "$@"; do
        xmodmap -e "keycode any = $keysym" || fail "cannot give $keysym a key"
    done
}

# The window manager's check window, once one manages the display (empty when none).
wm_check_window() {
    local root child
    root=$(xprop -root -notype _NET_SUPPORTING_WM_CHECK 2>/dev/null | sed -n 's/.*window id # \(0x[0-9a-f]*\).*/\1/p')
    [ -n "$root" ] || return 1
    child=$(xprop -id "$root" -notype _NET_SUPPORTING_WM_CHECK 2>/dev/null | sed -n 's/.*window id # \(0x[0-9a-f]*\).*/\1/p')
    [ "$child" = "$root" ] && echo "$root"
}

# Starts openbox with the tests' own settings on $DISPLAY and waits until it manages the
# display (its check window names itself, as the desktop's hints require); sets wm_pid.
start_wm() {
    mkdir -p "$work/wm-config"
    XDG_CONFIG_HOME="$work/wm-config" openbox --sm-disable --config-file "$here/openbox.xml" \
        >>"$work/wm.log" 2>&1 &
    wm_pid=$!
    await 100 wm_check_window || fail "the window manager did not start ($(tail -1 "$work/wm.log"))"
}

# Ends the window manager started by start_wm and waits until the display has none.
stop_wm() {
    [ -n "${wm_pid:-}" ] || return 0
    kill "$wm_pid" 2>/dev/null
    wait "$wm_pid" 2>/dev/null
    wm_pid=
    await 50 eval '! wm_check_window' || fail "the window manager did not go"
}

# The script's private folder `work` and its clean-up. On exit every process whose pid one
# of the named variables holds ends (the program's, the window manager's, Xvfb's and any the
# script names), and the folder goes unless the script failed: then it stays, for its logs.
# Also defines `fail`, which a script may define again to show more of its own logs.
begin_e2e() {
    local name=$1 pid_var
    shift
    work=$(mktemp -d "${TMPDIR:-/tmp}/vinto-e2e-$name-XXXXXX")
    # A cache of the test's own: no font kept by an earlier run counts.
    export XDG_CACHE_HOME="$work/cache"
    e2e_pid_vars="$* vinto_pid wm_pid xvfb_pid"
    for pid_var in $e2e_pid_vars; do printf -v "$pid_var" '%s' ''; done
    trap end_e2e EXIT
    trap 'exit 1' INT TERM HUP
}

end_e2e() {
    local pid_var
    for pid_var in $e2e_pid_vars; do
        [ -n "${!pid_var:-}" ] && kill "${!pid_var}" 2>/dev/null
    done
    wait 2>/dev/null
    if [ "${failed:-0}" = 1 ]; then
        echo "e2e: pictures and logs kept in $work"
    else
        rm -rf "$work"
    fi
}

# Ends the script as failed, with the program's log.
fail() {
    echo "e2e: FAILED: $*"
    [ -s "$work/vinto.log" ] && sed 's/^/  vinto: /' "$work/vinto.log" | head -40
    failed=1
    exit 1
}
