#!/usr/bin/env bash
# The built program in a real X window (Xvfb): a long drag across the canvas
# at the shipped brush settings, one dab a move (no spacing), moves coming at
# about `rate` a second as a fast mouse gives them; prints the main thread's
# processor time per move. Run as
#   bash bench/real/drag_cpu.sh build/colvaro data [moves] [rate]
# The figure to set beside it is BM_BareDab (build/bench/colvaro_bench).
source "$(dirname "$0")/../../tests/e2e/lib.sh"

moves=${3:-1000}
rate=${4:-250}

set_option brush space 0
start_untitled
origin=$(find_canvas 500 10) || fail "canvas not found on the screen"
read -r ox oy <<<"$origin"

# The main thread's user and system ticks.
ticks() { awk '{ print $14 + $15 }' "/proc/$E2E_PID/task/$E2E_PID/stat"; }
hz=$(getconf CLK_TCK)

# One xdotool process for the whole drag: a zigzag in a 400 x 300 box.
args=(mousemove --sync $((ox + 60)) $((oy + 60)) mousedown 1)
pause=$(awk -v r="$rate" 'BEGIN { printf "%.4f", 1 / r }')
for ((i = 1; i <= moves; i++)); do
  t=$(((i * 4) % 800))
  x=$((t < 400 ? t : 800 - t))
  args+=(mousemove $((ox + 60 + x)) $((oy + 60 + (i / 50 * 37) % 300)) sleep "$pause")
done
args+=(mouseup 1)

sleep 1
# PERF_DATA=file: a profile of the program's main thread during the drag.
if [[ -n "${PERF_DATA:-}" ]]; then
  perf record -q -F 2000 ${PERF_CALLGRAPH:---call-graph=fp} -t "$E2E_PID" -o "$PERF_DATA" 2>/dev/null &
  perf_pid=$!
  sleep 0.5
fi
before=$(ticks)
start=$(date +%s.%N)
xdotool "${args[@]}"
sleep 1  # the program catches up
after=$(ticks)
if [[ -n "${PERF_DATA:-}" ]]; then
  kill -INT "$perf_pid"
  wait "$perf_pid" || true
fi
end=$(date +%s.%N)
awk -v b="$before" -v a="$after" -v hz="$hz" -v n="$moves" -v s="$start" -v e="$end" 'BEGIN {
  printf "moves injected %d in %.1f s; main thread %.0f ms of processor time, %.0f us a move\n",
         n, e - s - 1, (a - b) * 1000 / hz, (a - b) * 1e6 / hz / n }'
kill "$E2E_PID" 2>/dev/null || true
sleep 0.5
