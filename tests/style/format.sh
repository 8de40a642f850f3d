#!/usr/bin/env bash
# Every C++ file of the repository is as clang-format (.clang-format) writes it.
set -euo pipefail
cd "$1"
if git ls-files -z '*.cpp' '*.h' | xargs -0 -n 16 -P 4 clang-format --dry-run --Werror; then
  echo "all formatted"
else
  echo "not formatted: run clang-format -i on the files named above" >&2
  exit 1
fi
