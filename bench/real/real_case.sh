#!/usr/bin/env bash
# One case of the real program's measure: the built program in a real X
# window (Xvfb), a drag of pointer moves sent at an exact rate by
# colvaro_pointer_driver, one dab a move (no spacing) at the shipped brush
# settings otherwise; the program's own figures (COLVARO_STATS) give the moves
# it took and the dabs it laid, the time inside them, and the main thread's
# processor time during the drag is read from /proc. Run as
#   bash real_case.sh COLVARO DATA DRIVER RATE ZOOM LAYERS RANDOM_SIZE BRUSH PATH [MOVES]
# (ZOOM 50, 100 or 400; RANDOM_SIZE 0 or 1; PATH path or random) and prints
#   rate zoom layers random brush path sent moves dabs main_us dab_us main/dab painted
# where main/dab is the main thread's time over the time inside the dabs and
# painted the dabs over the moves sent.
source "$(dirname "$0")/../../tests/e2e/lib.sh"

driver=$(realpath "$3")
rate=$4 zoom=$5 layers=$6 random_size=$7 brush=$8 path=$9
moves=${10:-$((rate * 2))}
cache=${REAL_CACHE:-${TMPDIR:-/tmp}/colvaro_real_cache}

set_option brush space 0
set_option brush size "$brush"
export COLVARO_STATS="$E2E_WORK/stats.txt"

if ((layers > 1)); then
  mkdir -p "$cache"
  ora="$cache/layers${layers}_bottom.ora"
  [[ -f "$ora" ]] || python3 "$(dirname "$0")/make_layers.py" "$layers" "$ora"
  cp "$ora" "$E2E_WORK/layers.ora"
  start_program "$E2E_WORK/layers.ora"
  wid=$(wait_window 'Colvaro 0\.156 - \[layers\.ora\]' 60) || fail "the layers were not opened"
  focus "$wid"
else
  start_untitled
fi
sleep 1

((random_size)) && key d
case "$zoom" in
  50) key minus; key minus ;;
  100) ;;
  400) for _ in 1 2 3 4; do key equal; done ;;
  *) fail "zoom $zoom: 50, 100 or 400" ;;
esac
sleep 0.5

# The main thread's user and system time, in clock ticks.
ticks() { awk '{ print $14 + $15 }' "/proc/$E2E_PID/task/$E2E_PID/stat"; }
hz=$(getconf CLK_TCK)

# The drag in the middle of the canvas area, inside the picture at every zoom.
# PERF_DATA=file: a profile of the program's main thread during the drag.
if [[ -n "${PERF_DATA:-}" ]]; then
  perf record -q -F 2000 ${PERF_CALLGRAPH:---call-graph=fp} -t "$E2E_PID" -o "$PERF_DATA" 2>/dev/null &
  perf_pid=$!
  sleep 0.5
fi
before=$(ticks)
"$driver" "$rate" "$moves" 500 200 900 700 "$path" >"$E2E_WORK/driver.txt" || fail "the driver failed"
# The program catches up with what is queued: its time stops growing.
last=-1
for _ in $(seq 100); do
  sleep 0.3
  now=$(ticks)
  ((now == last)) && break
  last=$now
done
after=$(ticks)
if [[ -n "${PERF_DATA:-}" ]]; then
  kill -INT "$perf_pid"
  wait "$perf_pid" || true
fi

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
line=$(cat "$COLVARO_STATS" 2>/dev/null) || fail "no figures written"
[[ "$line" =~ ^moves=([0-9]+)\ dabs=([0-9]+)\ main_cpu_us=([0-9]+)\ paint_dab_us=([0-9]+)$ ]] ||
  fail "not the figures' line: $line"
awk -v rate="$rate" -v zoom="$zoom" -v layers="$layers" -v rnd="$random_size" -v brush="$brush" -v path="$path" \
  -v sent="$moves" -v got="${BASH_REMATCH[1]}" -v dabs="${BASH_REMATCH[2]}" -v dab="${BASH_REMATCH[4]}" \
  -v main="$(((after - before) * 1000000 / hz))" 'BEGIN {
  printf "%d %d %d %d %d %s %d %d %d %d %d %.3f %.3f\n", rate, zoom, layers, rnd, brush, path, sent, got, dabs,
         main, dab, (dab > 0 ? main / dab : 0), dabs / sent }'
