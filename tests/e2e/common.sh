# What the end-to-end scripts share: checking their tools, waiting with a limit, and a
# private Xvfb. Sourced; the script sets `work` and defines `fail` before start_xvfb.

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

# Starts Xvfb on the first free display from $1 (or VINTO_E2E_DISPLAY) and exports DISPLAY;
# sets xvfb_pid for the script's clean-up.
start_xvfb() {
    local display=${VINTO_E2E_DISPLAY:-$1}
    while [ -e "/tmp/.X${display}-lock" ] && [ "$display" -lt 200 ]; do display=$((display + 1)); done
    Xvfb ":$display" -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    export DISPLAY=":$display"
    await 100 xdotool getdisplaygeometry || fail "Xvfb did not start on $DISPLAY"
}
