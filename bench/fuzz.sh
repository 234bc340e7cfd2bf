#!/usr/bin/env bash
# Runs every fuzz target for as long as asked and prints, for each, the executions, the
# executions per second and the findings (kept under the scratch directory it names).
# usage: bench/fuzz.sh [SECONDS per target, default 60] [BUILD directory, default build/test]
set -u
seconds=${1:-60}
build=${2:-build/test}
here=$(cd "$(dirname "$0")/.." && pwd)
fuzzers="$build/fuzz/tests/fuzz"
[ -d "$fuzzers" ] || { echo "fuzz: no fuzz build in $build (build it first: bash scripts/test.sh)"; exit 1; }
kept=$(mktemp -d "${TMPDIR:-/tmp}/vinto-fuzz-bench-XXXXXX")
total_found=0
for target in dos_path pif settings command_line vinto_dos; do
    mkdir -p "$kept/$target/new" "$kept/$target/found"
    "$fuzzers/${target}_fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$kept/$target/found/" "$kept/$target/new" "$here/tests/fuzz/corpus/$target" \
        >"$kept/$target/log" 2>&1
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$kept/$target/log" | tail -1)
    rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$kept/$target/log" | tail -1)
    found=$(find "$kept/$target/found" -type f | wc -l)
    total_found=$((total_found + found))
    printf '%-14s %10s executions %8s/s %3d findings\n' "$target" "${runs:-0}" "${rate:-0}" "$found"
done
echo "findings and logs: $kept ($total_found findings)"
