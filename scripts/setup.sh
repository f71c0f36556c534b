#!/usr/bin/env bash
# Installs the Debian packages Quavrel needs (when root), then configures the build folder.
# A second run on a ready machine installs nothing and leaves the build configuration as it is.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${QUAVREL_BUILD_DIR:-$top/build}

mapfile -t wanted < <(grep -v -E '^\s*(#|$)' "$top/scripts/debian-packages.txt")
missing=()
for p in "${wanted[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
if ((${#missing[@]})); then
  if [[ $(id -u) -eq 0 ]]; then
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
  else
    echo "Quavrel needs these Debian packages; install them with:" >&2
    echo "  sudo apt-get install ${missing[*]}" >&2
    exit 1
  fi
fi

if [[ ! -f "$build/build.ninja" ]]; then
  # Optimised, without debug information: a clean build and test run stays within 30 minutes on two
  # cores (debug information costs about 15% of the compile time). Configure a build folder of your
  # own with -DCMAKE_BUILD_TYPE=RelWithDebInfo to debug.
  cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
    -DCMAKE_C_FLAGS_RELEASE="-O2 -DNDEBUG"
fi
