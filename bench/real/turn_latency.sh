#!/usr/bin/env bash
# Turning the view in the real program (a real X window under Xvfb) with a
# mouse of RATE moves a second: Shift and the middle button held, the moves
# sent at that rate by colvaro_pointer_driver across the upper part of the
# view (each changes the angle about the view's centre) over a 2000 x 2000
# document of LAYERS layers; then the time from the last move to the last
# frame that changed the screen, and how many frames came after the last move
# (a queue the program cannot keep up with shows as many, late). Run as
#   bash turn_latency.sh COLVARO DATA DRIVER [RATE] [SECONDS] [LAYERS]
# and prints
#   rate moves layers sent_seconds late last_frame_ms frames_after
source "$(dirname "$0")/../../tests/e2e/lib.sh"

driver=$(realpath "$3")
rate=${4:-1000} seconds=${5:-3} layers=${6:-5}
moves=$((rate * seconds))
cache=${REAL_CACHE:-${TMPDIR:-/tmp}/colvaro_real_cache}

mkdir -p "$cache"
ora="$cache/layers${layers}_bottom.ora"
[[ -f "$ora" ]] || python3 "$(dirname "$0")/make_layers.py" "$layers" "$ora"
cp "$ora" "$E2E_WORK/layers.ora"
start_program "$E2E_WORK/layers.ora"
wid=$(wait_window 'Colvaro 0\.156 - \[layers\.ora\]' 60) || fail "the layers were not opened"
focus "$wid"
sleep 1
screenshot "$E2E_WORK/before.png"

# The drag above the view's centre; the patch watched lies left of the centre, on the picture.
"$driver" "$rate" "$moves" 500 200 900 150 path turn 500 500 >"$E2E_WORK/driver.txt" || fail "the driver failed"
screenshot "$E2E_WORK/after.png"
[[ -n "${TURN_KEEP:-}" ]] && cp "$E2E_WORK/before.png" "$E2E_WORK/after.png" "$TURN_KEEP"/
before=$("$CONVERT" "$E2E_WORK/before.png" -crop 64x64+500+500 +repage -format '%#' info:)
after=$("$CONVERT" "$E2E_WORK/after.png" -crop 64x64+500+500 +repage -format '%#' info:)
[[ "$before" != "$after" ]] || fail "the view did not turn"

focus "$wid"
key Escape
if box=$(wait_window '^Colvaro$' 10); then
  focus "$box"
  key Return
fi
wait_exit 30 >/dev/null || fail "the program did not end"
frame=$(grep -o 'last_frame_ms=[0-9.]* frames_after=[0-9]*' "$E2E_WORK/driver.txt") || fail "no frame figures: $(cat "$E2E_WORK/driver.txt")"
sent=$(grep -o 'seconds=[0-9.]* late=[0-9]*' "$E2E_WORK/driver.txt")
[[ "$frame $sent" =~ last_frame_ms=([0-9.]+)\ frames_after=([0-9]+)\ seconds=([0-9.]+)\ late=([0-9]+) ]] ||
  fail "not the driver's figures: $frame $sent"
echo "$rate $moves $layers ${BASH_REMATCH[3]} ${BASH_REMATCH[4]} ${BASH_REMATCH[1]} ${BASH_REMATCH[2]}"
