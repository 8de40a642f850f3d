#!/usr/bin/env bash
# The floors of the code, each including only those below it: platform <
# paint, document < app < io < ui < shell. The painting engine and the document
# model never reach the toolkit; nothing below the window's code (src/ui)
# includes it; the document model includes nothing of the session record or
# the files (src/app, src/io); the session settings (src/app) include neither
# the files' code, the window's nor the top floor's; and only the program's
# entry includes the top floor (src/shell: start-up and the main loop).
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
# The file code converts between the document and bytes and says what
# happened; the choosers, boxes, title and status texts are the window's side.
if git grep --untracked -n -E 'Tk\(\)|#include "platform/toolkit\.h"' -- 'src/io/*'; then
  echo "src/io calls no toolkit: its choosers, boxes and status texts belong in src/ui" >&2
  status=1
fi
if git grep --untracked -n -E '#include "' -- 'src/paint/*' | grep -v -E '#include "(paint/|platform/[a-z0-9_]+\.h")'; then
  echo "src/paint includes only src/platform (not its Qt side) and src/paint: settings arrive in StrokeSettings" >&2
  status=1
fi
if git grep --untracked -n -E '#include "(ui|io|shell)/' -- 'src/app/*'; then
  echo "src/app includes nothing of src/io, src/ui or src/shell" >&2
  status=1
fi
if git grep --untracked -n -E '#include "shell/' -- 'src/*' ':!src/shell/*' ':!src/main.cpp'; then
  echo "only src/shell and src/main.cpp include src/shell" >&2
  status=1
fi
if git grep --untracked -n -E '#include "(app|io)/' -- 'src/document/*'; then
  echo "src/document includes nothing of src/app or src/io: the model takes what it needs as parameters" >&2
  status=1
fi
[ "$status" -eq 0 ] && echo "layering kept"
exit "$status"
