#!/usr/bin/env bash
# "vinto --help" and "vinto --version": the text on standard output and exit code 0, with no
# display at all (the program would fail to open its window there) and nothing made on disk.
# usage: arguments.sh VINTO
set -u
vinto=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/vinto-args-XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() {
    echo "arguments: FAILED: $*"
    exit 1
}
run() {
    env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER XDG_CONFIG_HOME="$work/config" timeout 20 "$vinto" "$@"
}

help=$(run --help) || fail "--help exited with $?"
for word in 'Usage: vinto' VINTO_DRIVES VINTO_SCALE Vinto.INI .config/vinto; do
    grep -qF -- "$word" <<<"$help" || fail "--help does not mention $word"
done
version=$(run --version) || fail "--version exited with $?"
grep -qE '^vinto [0-9]+\.[0-9]+' <<<"$version" || fail "--version printed \"$version\""
[ ! -e "$work/config" ] || fail "answering made the settings directory"
# Without either, the same environment has no window to open.
run >/dev/null 2>&1 && fail "started without a display"
echo "arguments: passed"
