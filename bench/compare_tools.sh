#!/usr/bin/env bash
# The filter as a whole process beside the tool a user would otherwise take for the same job,
# in one run, on the same corpus. Prints each pair's best-of-five times and their ratio (the
# peer's time over ours: above 1 means the filter is faster), and the filter's peak memory.
# usage: bench/compare_tools.sh TABIRO_TEXT CORPUS_FILE
set -euo pipefail
filter=$1
corpus=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
base64 -w0 "$corpus" > "$work/corpus.b64"
size=$(stat -c %s "$corpus")

# Best of five wall-clock runs of a command line reading $1, in milliseconds. The output goes
# to a file: GNU grep stops at the first match when its output is /dev/null.
best_ms() {
    local input=$1
    shift
    local best=$((1 << 62))
    for _ in 1 2 3 4 5; do
        local start end
        start=$(date +%s%N)
        "$@" < "$input" > "$work/out"
        end=$(date +%s%N)
        ((end - start < best)) && best=$((end - start))
    done
    echo "$((best / 1000))"  # microseconds
}
peak_kb() {
    local input=$1
    shift
    /usr/bin/time -f '%M' "$@" < "$input" 2>&1 > "$work/out" | tail -1
}

# The peers run as directly as ours: no shell in between, C locale for all of them.
export LC_ALL=C

printf 'corpus: %s bytes\n' "$size"
printf '%-14s %-44s %10s %10s %8s %10s\n' command peer "ours ms" "peer ms" ratio "ours MB"
# compare NAME INPUT [OUR OPTIONS...] -- PEER COMMAND...
compare() {
    local name=$1 input=$2
    shift 2
    local ours_args=()
    while [[ $1 != -- ]]; do
        ours_args+=("$1")
        shift
    done
    shift
    local ours theirs kb
    ours=$(best_ms "$input" "$filter" "$name" "${ours_args[@]}")
    theirs=$(best_ms "$input" "$@")
    kb=$(peak_kb "$input" "$filter" "$name" "${ours_args[@]}")
    printf '%-14s %-44s %10.1f %10.1f %8.2f %10.1f\n' "$name" "$*" \
        "$(bc -l <<< "$ours / 1000")" "$(bc -l <<< "$theirs / 1000")" \
        "$(bc -l <<< "$theirs / $ours")" "$(bc -l <<< "$kb / 1024")"
}
compare quote "$corpus" -- sed 's/^/> /'
compare unquote "$corpus" -- cat
# A plain read-and-write copy, the floor of any filter that reads its input (cat copies inside
# the kernel without reading it).
compare unquote "$corpus" -- dd bs=64k status=none
compare prefix "$corpus" '・' -- sed 's/^/・/'
compare delete-lines "$corpus" http -- grep -v http
compare halfwidth "$corpus" -- nkf -S -s -x -m0 -Z1 -Z4
compare to-eucjp "$corpus" -- nkf -S -e -x -m0
compare to-eucjp "$corpus" -- iconv -f CP932 -t EUC-JP-MS
compare base64-encode "$corpus" -- base64
compare base64-decode "$work/corpus.b64" -- base64 -d
compare extract-mail "$corpus" -- grep -oE '[A-Za-z0-9._-]+@[A-Za-z0-9._-]+'
compare extract-url "$corpus" -- grep -oE '[a-z]+://[A-Za-z0-9#%&=~*@/_+?.:-]+'
compare url-encode "$corpus" -- python3 -c 'import sys,urllib.parse;sys.stdout.write(urllib.parse.quote_plus(sys.stdin.buffer.read()))'
