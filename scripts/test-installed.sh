#!/usr/bin/env bash
# Runs the tests with the program installed under /usr (as `cmake --install` or the Debian package
# leave it), without installing anything where other processes of the machine see it: the install
# goes into an overlay over /usr inside a mount namespace of this script's own. The results must be
# those of scripts/test.sh. Needs root (unshare, mount) and a built tree; arguments go to ctest.
#
#   scripts/test-installed.sh -j3 -LE "fuzz-long|tsan|asan|kill-long"
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${QUAVREL_BUILD_DIR:-$top/build}

if [[ ${1:-} == --inside ]]; then
  shift
  layers=$1
  shift
  mount -t overlay overlay -o "lowerdir=/usr,upperdir=$layers/upper,workdir=$layers/work" /usr
  cmake --install "$build" --prefix /usr > "$layers/install.log"
  echo "Installed under /usr (seen by this run only): $(ls -d /usr/bin/quavrel /usr/share/quavrel)"
  cd "$build"
  exec env QT_QPA_PLATFORM=offscreen QUAVREL_AUDIO_SINK=null ctest --output-on-failure "$@"
fi

layers=$(mktemp -d)
trap 'rm -rf "$layers"' EXIT
mkdir "$layers/upper" "$layers/work"
unshare --mount --propagation private "$0" --inside "$layers" "$@"
