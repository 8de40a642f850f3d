#!/usr/bin/env bash
# The built program in a real X window (Xvfb), made modified by one stroke and
# then left alone: how often its main thread wakes while nothing happens. Each
# time the thread sleeps and is woken again counts one voluntary context switch
# (/proc/PID/task/PID/status); the figure is those over `seconds` of idleness,
# and per second. Run as
#   bash bench/real/idle_wakeups.sh build/colvaro data [seconds]
source "$(dirname "$0")/../../tests/e2e/lib.sh"

seconds=${3:-5}

start_untitled
origin=$(find_canvas 500 10) || fail "canvas not found on the screen"
read -r ox oy <<<"$origin"
drag $((ox + 200)) $((oy + 200)) $((ox + 400)) $((oy + 250)) 20
# The pointer rests outside the window, so that no hover or tip comes meanwhile.
xdotool mousemove 1900 1070
sleep 2

switches() { awk '/^voluntary_ctxt_switches/ { print $2 }' "/proc/$E2E_PID/task/$E2E_PID/status"; }
before=$(switches)
sleep "$seconds"
after=$(switches)
awk -v n=$((after - before)) -v s="$seconds" \
  'BEGIN { printf "main thread wake-ups while idle with unsaved changes: %d in %d s (%.1f a second)\n", n, s, n / s }'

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
