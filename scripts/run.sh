#!/usr/bin/env bash
# Sets up, builds and starts the program.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/setup.sh" "$top/build/release" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTABIRO_TESTS=OFF
exec "$top/build/release/tabiro"
