#!/usr/bin/env bash
# How fast vinto-dos runs a batch file, beside dash running the same lines as a shell script,
# at 10,000 and 100,000 lines, measured in the same run (alternating, medians of the wall
# times). Prints figures and their ratios; asserts nothing.
# usage: bench/batch.sh [VINTO_DOS] [RUNS]   (VINTO_DOS defaults to the release build's)
set -u
repo=$(cd "$(dirname "$0")/.." && pwd)
vdos=${1:-$repo/build/release/app/vinto-dos}
runs=${2:-5}
[ -x "$vdos" ] || { echo "batch bench: no program at $vdos (build the release build first)"; exit 0; }
command -v dash >/dev/null || { echo "batch bench: dash is missing"; exit 0; }

scratch=$(mktemp -d "${TMPDIR:-/tmp}/vinto-batch-bench-XXXXXX")
trap 'rm -rf "$scratch"' EXIT

# A third of the lines set a variable, a third are remarks, a third echo with the variable.
make_scripts() {
    awk -v n="$1" -v bat="$scratch/test$1.bat" -v sh="$scratch/test$1.sh" 'BEGIN {
        print "@echo off" > bat
        for (i = 0; i < n; i++) {
            if (i % 3 == 0) { print "set V=value" i > bat; print "V=value" i > sh }
            else if (i % 3 == 1) { print "rem a remark on line " i > bat; print ": a remark on line " i > sh }
            else { print "echo line " i " %V%" > bat; print "echo line " i " $V" > sh }
        }
    }'
}

now_us() { date +%s%6N; }
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

printf '%-10s %12s %12s %8s %14s\n' "lines" "vinto-dos ms" "dash ms" "ratio" "µs a line"
for lines in 10000 100000; do
    make_scripts "$lines"
    : >"$scratch/own" ; : >"$scratch/dash"
    # One warm-up of each, then alternate so a drifting machine hits both alike.
    "$vdos" --drive "c=$scratch" /c "test$lines.bat" >/dev/null
    dash "$scratch/test$lines.sh" >/dev/null
    for _ in $(seq "$runs"); do
        start=$(now_us); "$vdos" --drive "c=$scratch" /c "test$lines.bat" >/dev/null; end=$(now_us)
        echo $((end - start)) >>"$scratch/own"
        start=$(now_us); dash "$scratch/test$lines.sh" >/dev/null; end=$(now_us)
        echo $((end - start)) >>"$scratch/dash"
    done
    own=$(median <"$scratch/own"); other=$(median <"$scratch/dash")
    awk -v l="$lines" -v a="$own" -v b="$other" 'BEGIN {
        printf "%-10s %12.1f %12.1f %8.2f %14.2f\n", l, a / 1000, b / 1000, a / b, a / l }'
done
