# Sourced by the bench scripts: times two shell commands in turn, A B A B ..., after one
# warm-up of each, and prints the medians of their wall time and processor time (user and
# system, children included) and the ratios A/B.
# usage: compare LABEL RUNS 'COMMAND A' 'COMMAND B'   (each command is run by eval)

median_of() { sort -g "$1" | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# Appends "wall_us cpu_ms" of one run of the command to FILE.
time_once() {
    local file=$1 command=$2 start end cpu
    local TIMEFORMAT='%3U %3S'
    start=$(date +%s%6N)
    cpu=$( { time eval "$command" >/dev/null 2>&1; } 2>&1 )
    end=$(date +%s%6N)
    echo "$((end - start)) $(awk -v u="${cpu% *}" -v s="${cpu#* }" 'BEGIN { print (u + s) * 1000 }')" >>"$file"
}

compare() {
    local label=$1 runs=$2 a=$3 b=$4 fa fb
    fa=$(mktemp) fb=$(mktemp)
    eval "$a" >/dev/null 2>&1
    eval "$b" >/dev/null 2>&1
    for _ in $(seq "$runs"); do
        time_once "$fa" "$a"
        time_once "$fb" "$b"
    done
    local wa wb ca cb
    wa=$(cut -d' ' -f1 "$fa" >"$fa.w" && median_of "$fa.w") wb=$(cut -d' ' -f1 "$fb" >"$fb.w" && median_of "$fb.w")
    ca=$(cut -d' ' -f2 "$fa" >"$fa.c" && median_of "$fa.c") cb=$(cut -d' ' -f2 "$fb" >"$fb.c" && median_of "$fb.c")
    awk -v l="$label" -v wa="$wa" -v wb="$wb" -v ca="$ca" -v cb="$cb" 'BEGIN {
        r = (cb > 0) ? sprintf("%.2f", ca / cb) : "-"
        printf "%-32s %10.1f %10.1f %7.2f %10.0f %10.0f %7s\n", l, wa / 1000, wb / 1000, wa / wb, ca, cb, r }'
    rm -f "$fa" "$fb" "$fa".? "$fb".?
}

# The column heads for compare's lines; the arguments name A and B.
compare_header() {
    printf '%-32s %10s %10s %7s %10s %10s %7s\n' "medians" "$1 ms" "$2 ms" "wall" "$1 cpu" "$2 cpu" "cpu"
}
