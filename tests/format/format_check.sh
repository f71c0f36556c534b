#!/usr/bin/env bash
# Fails when a C++ file of src, tests or bench differs from the repository's .clang-format.
# Usage: format_check.sh TOP [CLANG_FORMAT]
set -euo pipefail
top=$1
clang_format=${2:-clang-format}
cd "$top"
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files -- 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' 'bench/*.cpp' 'bench/*.h')
else
  mapfile -t files < <(find src tests bench -type f \( -name '*.cpp' -o -name '*.h' \) | sort)
fi
if ! report=$("$clang_format" --dry-run -Werror "${files[@]}" 2>&1); then
  grep -E '^[^ ].*: (error|warning):' <<<"$report" | cut -d: -f1 | sort -u | sed 's/^/not formatted: /'
  echo "Format them with: clang-format -i FILE (some files need it twice)"
  exit 1
fi
echo "${#files[@]} files formatted as .clang-format says"
