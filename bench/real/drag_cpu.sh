#!/usr/bin/env bash
# The built program in a real X window (Xvfb): a long drag across the canvas
# at the shipped brush settings, one dab a move (no spacing), moves coming at
# about `rate` a second (as xdotool keeps it) as a fast mouse gives them;
# prints the main thread's processor time per dab painted, beside the time
# inside the dab itself that the program reports (COLVARO_STATS). Run as
#   bash bench/real/drag_cpu.sh build/colvaro data [moves] [rate]
# bench/real/real_rates.sh sends the moves at exact rates, over every case.
source "$(dirname "$0")/../../tests/e2e/lib.sh"

moves=${3:-1000}
rate=${4:-250}

set_option brush space 0
export COLVARO_STATS="$E2E_WORK/stats.txt"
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
focus "$wid"
key Escape
if box=$(wait_window '^Colvaro$' 10); then
  for _ in 1 2 3; do
    focus "$box"
    key Return
    wait_window_gone '^Colvaro$' 3 && break
  done
fi
wait_exit 30 >/dev/null || fail "the program did not end"
read -r dabs dab_us < <(sed -E 's/.*dabs=([0-9]+).*paint_dab_us=([0-9]+).*/\1 \2/' "$COLVARO_STATS")
awk -v b="$before" -v a="$after" -v hz="$hz" -v n="$moves" -v s="$start" -v e="$end" -v dabs="$dabs" -v dab="$dab_us" 'BEGIN {
  main = (a - b) * 1e6 / hz
  printf "moves sent %d in %.1f s, dabs painted %d; main thread %.0f ms of processor time, %.0f us a painted dab, %.2f x the dab itself (%.0f us)\n",
         n, e - s - 1, dabs, main / 1000, main / dabs, main / dab, dab / dabs }'
