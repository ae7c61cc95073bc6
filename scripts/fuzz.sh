#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (address and undefined-behaviour sanitizers) and runs
# each for the given number of seconds (default 600), starting from the seed corpora.
# usage: scripts/fuzz.sh [SECONDS]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-600}
build="$top/build/fuzz"
need=()
for p in clang libclang-rt-dev cmake ninja-build; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || need+=("$p")
done
if ((${#need[@]})); then
    sudo_cmd=()
    [[ $(id -u) == 0 ]] || sudo_cmd=(sudo)
    "${sudo_cmd[@]}" apt-get update -q
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -q "${need[@]}"
fi
CC=clang CXX=clang++ cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTABIRO_FUZZ=ON > /dev/null
cmake --build "$build"
for target in fuzz_commands fuzz_roundtrips fuzz_signature fuzz_archive fuzz_pieces fuzz_mail; do
    corpus="$build/corpus/$target"
    mkdir -p "$corpus"
    cp -n "$top/fuzz/seeds/${target#fuzz_}/"* "$corpus/" 2>/dev/null || true
    echo "== $target for ${seconds}s"
    status=0
    "$build/fuzz/$target" "$corpus" -max_total_time="$seconds" -max_len=4096 -timeout=10 \
        -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$build/" > "$build/$target.log" 2>&1 ||
        status=$?
    grep -E '^#[0-9]+ +DONE|stat::(number_of_executed_units|average_exec_per_sec)' "$build/$target.log" || true
    if ((status != 0)); then
        grep -E 'ERROR|SUMMARY|Test unit written' "$build/$target.log" || tail -30 "$build/$target.log"
        exit 1
    fi
done
