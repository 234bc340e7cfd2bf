#!/usr/bin/env bash
# Runs one fuzz target for a while from its corpus: new inputs go to a scratch directory,
# never into the corpus. Prints the executions and what was found; fails on a finding.
# usage: run.sh FUZZER CORPUS SECONDS
set -u
fuzzer=$1
corpus=$2
seconds=$3
scratch=$(mktemp -d "${TMPDIR:-/tmp}/vinto-fuzz-run-XXXXXX")
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/new" "$scratch/found"
"$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$scratch/found/" "$scratch/new" "$corpus" >"$scratch/log" 2>&1
status=$?
runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$scratch/log" | tail -1)
found=$(find "$scratch/found" -type f | wc -l)
echo "$(basename "$fuzzer"): ${runs:-0} executions in ${seconds}s, $found findings"
if [ "$status" -ne 0 ] || [ "$found" -ne 0 ]; then
    tail -n 60 "$scratch/log"
    for file in "$scratch/found"/*; do
        [ -f "$file" ] && { echo "finding $(basename "$file"):"; od -c "$file" | head -20; }
    done
    exit 1
fi
