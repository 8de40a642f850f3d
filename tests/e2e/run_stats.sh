# With COLVARO_STATS naming a file, the program writes one line of its own
# figures there at exit: a drag of 20 moves with one dab a move is counted as
# such, and the main thread's time holds the time inside the dabs.
source "$(dirname "$0")/lib.sh"

set_option brush space 0
set_option brush size 60
export COLVARO_STATS="$E2E_WORK/stats.txt"
start_untitled
origin=$(find_canvas 500 10) || fail "canvas not found on the screen"
read -r ox oy <<<"$origin"
drag $((ox + 100)) $((oy + 100)) $((ox + 500)) $((oy + 300)) 20
# The stroke is unsaved: Esc asks, "Oui" (the default button) quits.
focus "$wid"
key Escape
box=$(wait_window '^Colvaro$' 10) || fail "quitting did not ask about the unsaved changes"
for _ in 1 2 3; do
  focus "$box"
  key Return
  wait_window_gone '^Colvaro$' 3 && break
done
code=$(wait_exit 10) || fail "the program did not end"
[[ "$code" == 0 ]] || fail "exit code $code"

[[ -f "$COLVARO_STATS" ]] || fail "no figures written"
(($(wc -l <"$COLVARO_STATS") == 1)) || fail "not one line: $(cat "$COLVARO_STATS")"
line=$(cat "$COLVARO_STATS")
[[ "$line" =~ ^moves=([0-9]+)\ dabs=([0-9]+)\ main_cpu_us=([0-9]+)\ paint_dab_us=([0-9]+)$ ]] ||
  fail "not the figures' line: $line"
moves=${BASH_REMATCH[1]} dabs=${BASH_REMATCH[2]} cpu=${BASH_REMATCH[3]} dab=${BASH_REMATCH[4]}
# Every move of the drag reaches the stroke (the last may come with the release).
((moves >= 19 && moves <= 21)) || fail "moves: $line"
# One dab a move, and the press's own.
((dabs >= moves && dabs <= moves + 1)) || fail "dabs: $line"
((dab > 0 && cpu > dab)) || fail "times: $line"
echo "ok: $line"
