#!/usr/bin/env bash
# Sets up and builds with warnings as errors and the address and undefined-behaviour
# sanitizers, then runs every test.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build="$top/build/test"
"$top/scripts/setup.sh" "$build" -DCMAKE_BUILD_TYPE=Debug -DTABIRO_WERROR=ON -DTABIRO_SANITIZE=ON
export QT_QPA_PLATFORM=offscreen
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}
cd "$build"
ctest --output-on-failure -j"$(nproc)"

# Every fuzz target for a few seconds; scripts/fuzz.sh SECONDS runs them longer.
"$top/scripts/fuzz.sh" 5
