#!/usr/bin/env bash
# Sets up, builds everything and runs every test through CTest.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${QUAVREL_BUILD_DIR:-$top/build}
"$top/scripts/setup.sh"
cmake --build "$build"
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
cd "$build"
ctest --output-on-failure -j"$(nproc)" -LE "fuzz-long|tsan|asan|kill-long" "$@"
