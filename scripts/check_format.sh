#!/usr/bin/env bash
# Fails when a source file differs from what clang-format makes of it (.clang-format).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
mapfile -t files < <(git ls-files 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' 'bench/*.cpp' \
    'fuzz/*.cpp' 'fuzz/*.h' 2>/dev/null ||
    find src tests bench fuzz -name '*.cpp' -o -name '*.h')
clang-format --dry-run --Werror "${files[@]}"
