# A dab lands centred under the pointer: at start, after the left splitter was
# dragged and after the canvas was scrolled with the wheel.
source "$(dirname "$0")/lib.sh"

set_option brush brush 1 # a round, opaque brush
set_option brush size 21
set_option brush mix_ok 0
set_option brush transparence 255
set_option brush tool 1
set_option brush space 0 # one dab per move

start_untitled
find_canvas 500 10 >/dev/null || fail "canvas not found on the screen"

# One dab at (x, y): a press one pixel to the left, one move onto the point.
dab() {
  xdotool mousemove --sync $(($1 - 1)) "$2"
  sleep 0.1
  xdotool mousedown 1
  sleep 0.1
  xdotool mousemove --sync "$1" "$2"
  sleep 0.1
  xdotool mouseup 1
  sleep 0.3
}

# The dark blob around (x, y) on the screen: fails unless its centre is within
# a pixel of the point and it has the brush's size.
centred_at() {
  local x=$1 y=$2 what=$3 w h bx by
  local end=$((SECONDS + 5))
  while ((SECONDS < end)); do
    screenshot "$E2E_WORK/screen.png"
    read -r w h bx by < <("$CONVERT" "$E2E_WORK/screen.png" -crop "80x80+$((x - 40))+$((y - 40))" +repage \
      -colorspace gray -threshold 50% -negate -trim -format '%w %h %X %Y\n' info: 2>/dev/null) || true
    # The centre of the blob, doubled to stay in whole numbers, against the point's.
    local cx2=$(((x - 40 + bx) * 2 + w - 1)) cy2=$(((y - 40 + by) * 2 + h - 1))
    if ((w >= 17 && w <= 23 && h >= 17 && h <= 23)); then
      ((cx2 >= 2 * x - 2 && cx2 <= 2 * x + 2 && cy2 >= 2 * y - 2 && cy2 <= 2 * y + 2)) && return 0
      fail "$what: the dab at $x,$y is centred at $((cx2 / 2)),$((cy2 / 2)) (${w}x$h)"
    fi
    sleep 0.2
  done
  fail "$what: no dab of the brush's size at $x,$y"
}

dab 600 500
centred_at 600 500 "at start"

# The left splitter's handle lies right of the 160-pixel tool panel.
xdotool mousemove --sync 162 600
sleep 0.1
xdotool mousedown 1
for x in 200 240 280 300; do
  xdotool mousemove --sync "$x" 600
  sleep 0.05
done
xdotool mouseup 1
sleep 0.3
dab 800 300
centred_at 800 300 "after the splitter moved"

# Two wheel steps down and one to the right over the canvas.
xdotool mousemove --sync 900 650
sleep 0.1
for b in 5 5 7; do
  xdotool click "$b"
  sleep 0.2
done
dab 900 650
centred_at 900 650 "after scrolling"

focus "$wid"
key Escape
if wait_window '^Colvaro$' 5 >/dev/null; then key Return; fi # the question about the unsaved strokes
code=$(wait_exit 10) || fail "the program did not end"
[[ "$code" == 0 ]] || fail "exit code $code"
echo "ok"
