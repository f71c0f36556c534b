#!/usr/bin/env bash
# Sets up, builds and starts Quavrel. Arguments are passed to the program.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${QUAVREL_BUILD_DIR:-$top/build}
"$top/scripts/setup.sh"
cmake --build "$build" --target quavrel
exec "$build/quavrel" "$@"
