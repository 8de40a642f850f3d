#!/usr/bin/env bash
# The painting engine and the document model never reach the toolkit, and
# neither they nor the file code include the window's code (src/ui); the
# document model includes nothing of the session record or the files (src/app,
# src/io).
set -euo pipefail
cd "$1"
status=0
if git grep --untracked -n -E 'Tk\(\)|#include "platform/toolkit\.h"' -- 'src/document/*' 'src/paint/*'; then
  echo "src/document and src/paint call no toolkit: the window's side belongs in src/ui" >&2
  status=1
fi
if git grep --untracked -n -E '#include "ui/' -- 'src/io/*' 'src/document/*' 'src/paint/*'; then
  echo "src/io, src/document and src/paint include nothing of src/ui" >&2
  status=1
fi
if git grep --untracked -n -E '#include "(app|io)/' -- 'src/document/*'; then
  echo "src/document includes nothing of src/app or src/io: the model takes what it needs as parameters" >&2
  status=1
fi
[ "$status" -eq 0 ] && echo "layering kept"
exit "$status"
