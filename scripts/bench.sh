#!/usr/bin/env bash
# Builds optimised, makes the corpus, and runs the three measurements: every pure command in
# MB/s beside a plain byte walk, the filter beside the usual tools, and the window's waits.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build="$top/build/bench"
"$top/scripts/setup.sh" "$build" -DCMAKE_BUILD_TYPE=Release -DTABIRO_TESTS=OFF -DTABIRO_BENCH=ON
need=()
for p in libbenchmark-dev time bc nkf manpages-ja; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || need+=("$p")
done
if ((${#need[@]})); then
    sudo_cmd=()
    [[ $(id -u) == 0 ]] || sudo_cmd=(sudo)
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -q "${need[@]}"
    cmake --build "$build"
fi
export TABIRO_CORPUS="$top/build/corpus"
"$top/scripts/make_corpus.sh" "$TABIRO_CORPUS"
echo "== the commands, in MB/s (ByteWalk: a plain copying walk over the same text)"
"$build/bench/bench_commands" --benchmark_min_time=0.2
echo "== the filter beside the usual tools, 10 MB"
"$top/bench/compare_tools.sh" "$build/tabiro-text" "$TABIRO_CORPUS/corpus-10mb.sjis"
echo "== the same, 100 MB (memory: the pieces keep it bounded)"
"$top/bench/compare_tools.sh" "$build/tabiro-text" "$TABIRO_CORPUS/corpus-100mb.sjis"
echo "== the window, 10 MB"
QT_QPA_PLATFORM=offscreen "$build/bench/window_timing"
