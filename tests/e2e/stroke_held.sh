# The moves of a stroke come faster than the screen refreshes and are shown
# once a frame: with the button still held after a quick burst of moves, the
# screen shows the whole line, up to its last dab, without waiting for more
# input or for the release. (Spacing fills the line however many of the moves
# the window system merges.)
source "$(dirname "$0")/lib.sh"

set_option general doc_w 600
set_option general doc_h 200
set_option brush brush 1 # a round, opaque brush
set_option brush space 10
set_option brush tool 1
paint_in_colour 0 0 0 20

start_untitled
origin=$(find_canvas_on_rows 500 550 600) || fail "canvas not found on the screen"
read -r ox oy <<<"$origin"

# Document (50, 100) .. (450, 100) in 100 moves of one xdotool run, as fast as it sends them.
moves=()
for ((i = 1; i <= 100; i++)); do moves+=(mousemove $((ox + 50 + 4 * i)) $((oy + 100))); done
xdotool mousemove --sync $((ox + 50)) $((oy + 100)) mousedown 1 "${moves[@]}"
sleep 0.5
screen_dark_at $((ox + 450)) $((oy + 100)) 3 || fail "the last dab is not on the screen while the button is held"
screen_dark_at $((ox + 250)) $((oy + 100)) 1 || fail "the middle of the line is not on the screen while the button is held"
xdotool mouseup 1
sleep 0.3

# The release changed nothing the screen had not shown: the picture is that line.
export_png "$E2E_WORK/held.png"
gaps=$("$CONVERT" "$E2E_WORK/held.png" -crop 401x1+50+100 +repage -alpha extract -threshold 50% \
  -format '%[fx:round(w*(1-mean))]' info:)
[[ "$gaps" == "0" ]] || fail "the line has $gaps pixels without paint between 50 and 450"

focus "$wid"
key Escape
code=$(wait_exit 10) || fail "Esc did not end the program"
[[ "$code" == 0 ]] || fail "exit code $code"
echo "ok"
