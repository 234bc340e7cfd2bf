#!/usr/bin/env bash
# What copy and dir in vinto-dos cost beside cp and ls on the same files, measured in the same
# run: copying a 256 MB file, and listing a folder of 100,000 files; also the system calls
# each makes. Prints figures and their ratios; asserts nothing.
# usage: bench/files.sh [VINTO_DOS] [RUNS]   (VINTO_DOS defaults to the release build's)
set -u
here=$(cd "$(dirname "$0")" && pwd)
vdos=${1:-$here/../build/release/app/vinto-dos}
runs=${2:-5}
[ -x "$vdos" ] || { echo "files bench: no program at $vdos (build the release build first)"; exit 0; }
. "$here/timing.sh"

# Beside the repository's disk rather than in a memory file system, where cp would copy as
# any program does.
scratch=$(mktemp -d "${TMPDIR:-/tmp}/vinto-files-bench-XXXXXX")
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/copy" "$scratch/many"
head -c $((256 << 20)) /dev/urandom >"$scratch/copy/big.bin"
(cd "$scratch/many" && seq -f "file%06g.txt" 100000 | xargs touch)

compare_header vdos other
compare "copy 256 MB vs cp" "$runs" \
    "'$vdos' --drive 'c=$scratch/copy' /c copy big.bin out.bin" "cp '$scratch/copy/big.bin' '$scratch/copy/out.bin'"
compare "dir of 100,000 files vs ls -l" "$runs" \
    "'$vdos' --drive 'c=$scratch/many' /c dir" "ls -l '$scratch/many'"

if command -v strace >/dev/null; then
    calls() { strace -f -c -o "$scratch/strace.txt" "$@" >/dev/null 2>&1; awk '$NF == "total" { print $4 }' "$scratch/strace.txt"; }
    printf '%-34s %12s %12s\n' "system calls" "vinto-dos" "other"
    printf '%-34s %12s %12s\n' "copy 256 MB vs cp" \
        "$(calls "$vdos" --drive "c=$scratch/copy" /c copy big.bin out.bin)" \
        "$(calls cp "$scratch/copy/big.bin" "$scratch/copy/out.bin")"
    printf '%-34s %12s %12s\n' "dir of 100,000 files vs ls -l" \
        "$(calls "$vdos" --drive "c=$scratch/many" /c dir)" "$(calls ls -l "$scratch/many")"
fi
