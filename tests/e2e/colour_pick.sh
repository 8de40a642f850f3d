# Colours picked in the real window: from the roughboard (the brush panel's
# third tab) and with Ctrl held from the canvas. The next stroke paints in the
# colour picked.
source "$(dirname "$0")/lib.sh"

set_option brush brush 1 # a round, opaque brush
set_option brush size 41
set_option brush mix_ok 1
set_option brush mix 100 # the paint colour itself, not mixed with the canvas
set_option brush viscosity 0
set_option brush transparence 255
set_option brush tool 1
set_option brush space 0 # one dab per move: the last dab over a pixel gives it its colour exactly

# "r,g,b" of a screen pixel.
screen_rgb() {
  screenshot "$E2E_WORK/screen.png"
  local r g b a
  IFS=, read -r r g b a < <(pixel "$E2E_WORK/screen.png" "$1" "$2")
  echo "$r,$g,$b"
}

# Waits (up to 15 seconds) until the screen row y shows the colour exactly
# somewhere between x - 100 and x + 100: under a dab's centre, wherever the
# pointer events of the drag came through (a busy machine merges some of them,
# and between two dabs the turned fringes may shade a pixel by a level or two).
screen_shows() {
  local x=$1 y=$2 want=$3 end=$((SECONDS + 15))
  while ((SECONDS < end)); do
    screenshot "$E2E_WORK/screen.png"
    local row
    row=$("$CONVERT" "$E2E_WORK/screen.png" -crop "201x1+$((x - 100))+$y" +repage -depth 8 txt:-)
    [[ "$row" == *"($want)"* ]] && return 0
    sleep 0.2
  done
  return 1
}

click() {
  xdotool mousemove --sync "$1" "$2"
  sleep 0.1
  xdotool click 1
  sleep 0.4
}

start_untitled
find_canvas 500 10 >/dev/null || fail "canvas not found on the screen"

# The brush panel's tabs: Brush, Preset, Roughboard (the last on the right).
click 1890 182
board=$(screen_rgb 1800 250)
IFS=, read -r r g b <<<"$board"
((r != g || g != b)) || fail "no roughboard colour at 1800,250 ($board): is the Roughboard tab shown?"
click 1800 250
drag 400 300 700 300 15
screen_shows 550 300 "$board" || fail "the stroke does not have the roughboard's colour $board: $(screen_rgb 550 300)"

# Ctrl held, a press on a canvas pixel of another colour: it becomes the paint colour.
click 1780 210
other=$(screen_rgb 1780 210)
[[ "$other" != "$board" ]] || fail "the roughboard has one colour at 1800,250 and 1780,210"
drag 400 400 700 400 15
screen_shows 550 400 "$other" || fail "the second stroke does not have the colour $other"
xdotool mousemove --sync 550 300
sleep 0.1
xdotool keydown ctrl
sleep 0.2
xdotool mousedown 1
sleep 0.1
xdotool mousemove --sync 552 300
sleep 0.1
xdotool mouseup 1
sleep 0.1
xdotool keyup ctrl
sleep 0.3
drag 400 500 700 500 15
screen_shows 550 500 "$board" || fail "the Ctrl pick did not give the colour $board: $(screen_rgb 550 500)"

focus "$wid"
key Escape
if wait_window '^Colvaro$' 5 >/dev/null; then key Return; fi # the question about the unsaved strokes
code=$(wait_exit 10) || fail "the program did not end"
[[ "$code" == 0 ]] || fail "exit code $code"
echo "ok"
