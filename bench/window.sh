#!/usr/bin/env bash
# What the real window costs, beside the smallest SDL2 program that opens a 460 x 79 window
# and draws a line of text, measured in the same run on one private Xvfb: time from the
# process start to the first frame, peak resident memory, threads, and processor time and
# wake-ups over 10 idle seconds. Prints figures and their ratios; asserts nothing.
# usage: bench/window.sh [VINTO] [RUNS]   (VINTO defaults to the release build's program)
# The measuring tool lives beside the repository in shared/perf, or where VINTO_PERF_DIR says.
set -u
repo=$(cd "$(dirname "$0")/.." && pwd)
vinto=${1:-$repo/build/release/app/vinto}
[ -e "$vinto" ] && vinto=$(cd "$(dirname "$vinto")" && pwd)/$(basename "$vinto")
runs=${2:-5}
perf=${VINTO_PERF_DIR:-$repo/../shared/perf}

if [ ! -x "$perf/measure.sh" ]; then
    echo "window bench: no measuring tool in $perf (set VINTO_PERF_DIR to the perf folder)"
    exit 0
fi
if [ ! -x "$vinto" ]; then
    echo "window bench: no program at $vinto (build it first: scripts/run.sh builds build/release)"
    exit 0
fi
for tool in Xvfb make cc; do
    command -v "$tool" >/dev/null || { echo "window bench: $tool is missing"; exit 0; }
done

scratch=$(mktemp -d "${TMPDIR:-/tmp}/vinto-window-bench-XXXXXX")
xvfb_pid=
trap '[ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null; rm -rf "$scratch"' EXIT
export PERF_BUILD="$scratch/perf"
mkdir -p "$PERF_BUILD" "$scratch/drive" "$scratch/config"
make -s -C "$perf" OUT="$PERF_BUILD" "$PERF_BUILD/floor_sdl" "$PERF_BUILD/winwatch" || exit 0
font=$(fc-match -f '%{file}' 'DejaVu Sans')

# Both programs on one display without a window manager, one after the other.
display=90
while [ -e "/tmp/.X${display}-lock" ] && [ "$display" -lt 200 ]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 1280x1024x24 -br -nolisten tcp >"$scratch/xvfb.log" 2>&1 &
xvfb_pid=$!
export DISPLAY=":$display"
for _ in $(seq 100); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done
export MEASURE_OWN_DISPLAY=1

cd "$scratch/drive" || exit 0
"$perf/measure.sh" -n "$runs" -l floor_sdl -- env SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0 \
    "$PERF_BUILD/floor_sdl" "$font" >"$scratch/floor.md" 2>"$scratch/raw.txt"
"$perf/measure.sh" -n "$runs" -l vinto -- env XDG_CONFIG_HOME="$scratch/config" "$vinto" \
    >"$scratch/vinto.md" 2>>"$scratch/raw.txt"
cat "$scratch/floor.md"
tail -n 1 "$scratch/vinto.md"

# Medians of the runs that went through, and vinto's as a multiple of the floor's.
median() {
    awk -v L="$1" -v K="$2" '$1 == L && / status=ok / {
        for (i = 2; i <= NF; i++) { split($i, a, "="); if (a[1] == K) print a[2] } }' "$scratch/raw.txt" |
        sort -g | awk '{ v[NR] = $1 } END { if (NR == 0) print "-"; else print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
echo
printf '%-28s %10s %10s %8s\n' "median" "floor_sdl" "vinto" "ratio"
for pair in "frame_ms:first frame (ms)" "hwm_kb:peak RSS (KB)" "threads:threads" \
            "idle_cpu_ms:idle CPU over 10 s (ms)" "idle_vcsw:idle wake-ups over 10 s"; do
    key=${pair%%:*}
    floor=$(median floor_sdl "$key")
    own=$(median vinto "$key")
    ratio=$(awk -v a="$own" -v b="$floor" 'BEGIN { if (b + 0 > 0 && a != "-") printf "%.2f", a / b; else print "-" }')
    printf '%-28s %10s %10s %8s\n' "${pair#*:}" "$floor" "$own" "$ratio"
done

# Without a window manager the newest window has the keyboard, so the caret blinks through
# the measurement above. Here another window takes the keyboard away first.
wakeups() {
    cat /proc/"$1"/task/*/status 2>/dev/null | awk '/^voluntary_ctxt_switches/ { n += $2 } END { print n + 0 }'
}
(cd "$scratch/drive" && exec env XDG_CONFIG_HOME="$scratch/config" "$vinto") >/dev/null 2>&1 &
own=$!
if timeout 10 xdotool search --sync --onlyvisible --pid "$own" >/dev/null 2>&1; then
    "$PERF_BUILD/floor_sdl" "$font" >/dev/null 2>&1 &
    other=$!
    sleep 1
    before=$(wakeups "$own")
    sleep 10
    after=$(wakeups "$own")
    printf '%-28s %10s %10s %8s\n' "idle wake-ups, not focused" "-" "$((after - before))" "-"
    kill "$other" 2>/dev/null
fi
kill "$own" 2>/dev/null
wait 2>/dev/null
