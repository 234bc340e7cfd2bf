#!/usr/bin/env bash
# What the real window costs, beside the smallest programs that open a 460 x 79 window and draw
# a line of text (raw Xlib, and SDL2 on its software path), measured in the same run on one
# private Xvfb: time from the process start to the first frame, processor time to it, peak
# resident memory, threads, page faults and shared libraries by the time the window shows, and
# processor time, wake-ups and system calls over 10 idle seconds with the keyboard (the caret
# blinking). Prints figures and their ratios; asserts nothing.
# usage: bench/window.sh [VINTO] [RUNS] [OTHER_VINTO]
#   VINTO defaults to the release build's program; OTHER_VINTO, when given, is measured in the
#   same run too (an older build, to compare before and after).
# The measuring tool lives beside the repository in shared/perf, or where VINTO_PERF_DIR says.
set -u
repo=$(cd "$(dirname "$0")/.." && pwd)
absolute() { [ -e "$1" ] && echo "$(cd "$(dirname "$1")" && pwd)/$(basename "$1")" || echo "$1"; }
vinto=$(absolute "${1:-$repo/build/release/app/vinto}")
runs=${2:-5}
other=${3:+$(absolute "$3")}
perf=${VINTO_PERF_DIR:-$repo/../shared/perf}

if [ ! -x "$perf/measure.sh" ]; then
    echo "window bench: no measuring tool in $perf (set VINTO_PERF_DIR to the perf folder)"
    exit 0
fi
for program in "$vinto" ${other:+"$other"}; do
    [ -x "$program" ] && continue
    echo "window bench: no program at $program (build it first: scripts/run.sh builds build/release)"
    exit 0
done
for tool in Xvfb make cc xdotool; do
    command -v "$tool" >/dev/null || { echo "window bench: $tool is missing"; exit 0; }
done

scratch=$(mktemp -d "${TMPDIR:-/tmp}/vinto-window-bench-XXXXXX")
xvfb_pid=
stop() {
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
    rm -rf "$scratch"
}
trap stop EXIT
export PERF_BUILD="$scratch/perf"
mkdir -p "$PERF_BUILD" "$scratch/drive" "$scratch/config" "$scratch/cache"
make -s -C "$perf" OUT="$PERF_BUILD" all || exit 0
font=$(fc-match -f '%{file}' 'DejaVu Sans')

# Every program on one display without a window manager, one after the other.
display=90
while [ -e "/tmp/.X${display}-lock" ] && [ "$display" -lt 200 ]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 1280x1024x24 -br -nolisten tcp >"$scratch/xvfb.log" 2>&1 &
xvfb_pid=$!
export DISPLAY=":$display"
for _ in $(seq 100); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done
export MEASURE_OWN_DISPLAY=1

# Timed runs go to raw.txt; the one run under strace (its timings are perturbed) only gives
# the system calls, so it is kept apart.
measure() {
    local label=$1
    shift
    "$perf/measure.sh" -n "$runs" -l "$label" -- "$@" >"$scratch/$label.md" 2>"$scratch/$label.raw"
    awk '/ syscalls=-1 /' "$scratch/$label.raw" >>"$scratch/raw.txt"
    awk '!/ syscalls=-1 /' "$scratch/$label.raw" >>"$scratch/strace.txt"
}
cd "$scratch/drive" || exit 0
labels="floor_xlib floor_sdl vinto"
measure floor_xlib "$PERF_BUILD/floor_xlib"
measure floor_sdl env SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0 "$PERF_BUILD/floor_sdl" "$font"
# The first start fills the program's caches; the timed runs start with them in place, as
# every start after the first does.
measure vinto env XDG_CONFIG_HOME="$scratch/config" XDG_CACHE_HOME="$scratch/cache" "$vinto"
if [ -n "$other" ]; then
    labels="$labels other"
    measure other env XDG_CONFIG_HOME="$scratch/config" XDG_CACHE_HOME="$scratch/cache" "$other"
fi
for label in $labels; do tail -n 1 "$scratch/$label.md"; done

# Page faults and shared libraries loaded by the time the window shows, from /proc.
footprint() {
    local label=$1 name=$2 pid
    shift 2
    "$@" >/dev/null 2>&1 &
    pid=$!
    if timeout 10 xdotool search --sync --onlyvisible --name "$name" >/dev/null 2>&1; then
        echo "$label status=ok faults=$(awk '{ print $10 + $12 }' "/proc/$pid/stat")" \
            "libs=$(awk '$6 ~ /\.so/ { print $6 }' "/proc/$pid/maps" | sort -u | wc -l)" >>"$scratch/footprint.txt"
    fi
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
}
for _ in $(seq "$runs"); do
    footprint floor_xlib '^floor-xlib$' "$PERF_BUILD/floor_xlib"
    footprint floor_sdl '^floor-sdl$' env SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0 \
        "$PERF_BUILD/floor_sdl" "$font"
    footprint vinto 'Vinto' env XDG_CONFIG_HOME="$scratch/config" XDG_CACHE_HOME="$scratch/cache" "$vinto"
    [ -n "$other" ] &&
        footprint other 'Vinto' env XDG_CONFIG_HOME="$scratch/config" XDG_CACHE_HOME="$scratch/cache" "$other"
done

# Medians of the runs that went through, and vinto's as a multiple of each floor's.
median() {
    awk -v L="$1" -v K="$2" '$1 == L && / status=ok / {
        for (i = 2; i <= NF; i++) { split($i, a, "="); if (a[1] == K) print a[2] } }' "$3" |
        sort -g | awk '{ v[NR] = $1 } END { if (NR == 0) print "-"; else print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b + 0 > 0 && a != "-") printf "%.2f", a / b; else print "-" }'; }
echo
printf '%-30s' "median"
for label in $labels; do printf ' %10s' "$label"; done
printf ' %9s %9s' "/xlib" "/sdl"
[ -n "$other" ] && printf ' %11s %11s' "other/xlib" "other/sdl"
echo
for pair in "frame_ms:first frame (ms)" "cpu_frame_ms:CPU to first frame (ms)" "hwm_kb:peak RSS (KB)" \
            "threads:threads" "idle_cpu_ms:focused idle CPU / 10 s (ms)" \
            "idle_vcsw:focused idle wake-ups / 10 s" "syscalls:focused idle syscalls / 10 s" \
            "faults:page faults at the window" "libs:shared libraries"; do
    key=${pair%%:*}
    file=$scratch/raw.txt
    [ "$key" = syscalls ] && file=$scratch/strace.txt
    [ "$key" = faults ] || [ "$key" = libs ] && file=$scratch/footprint.txt
    printf '%-30s' "${pair#*:}"
    for label in $labels; do
        value=$(median "$label" "$key" "$file")
        printf ' %10s' "$value"
        eval "value_$label=\$value"
    done
    printf ' %9s %9s' "$(ratio "$value_vinto" "$value_floor_xlib")" "$(ratio "$value_vinto" "$value_floor_sdl")"
    [ -n "$other" ] && printf ' %11s %11s' "$(ratio "$value_other" "$value_floor_xlib")" "$(ratio "$value_other" "$value_floor_sdl")"
    echo
done

# Without a window manager the newest window has the keyboard, so the caret blinks through
# the measurement above. Here another window takes the keyboard away first.
wakeups() {
    cat /proc/"$1"/task/*/status 2>/dev/null | awk '/^voluntary_ctxt_switches/ { n += $2 } END { print n + 0 }'
}
(cd "$scratch/drive" && exec env XDG_CONFIG_HOME="$scratch/config" XDG_CACHE_HOME="$scratch/cache" "$vinto") \
    >/dev/null 2>&1 &
own=$!
if timeout 10 xdotool search --sync --onlyvisible --pid "$own" >/dev/null 2>&1; then
    "$PERF_BUILD/floor_sdl" "$font" >/dev/null 2>&1 &
    cover=$!
    sleep 1
    before=$(wakeups "$own")
    sleep 10
    after=$(wakeups "$own")
    printf '%-30s %10s\n' "idle wake-ups, not focused" "$((after - before))"
    kill "$cover" 2>/dev/null
    wait "$cover" 2>/dev/null
fi
kill "$own" 2>/dev/null
# Only the window's own process: the display server is still running until the exit trap.
wait "$own" 2>/dev/null
exit 0
