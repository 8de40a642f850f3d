# The layer panel in the real window: the add and delete buttons, a click on a
# row, on its eye (the layer hides and shows again on the canvas), a right
# click that locks the layer against painting.
source "$(dirname "$0")/lib.sh"

set_option brush brush 1
set_option brush size 41
set_option brush mix_ok 0
set_option brush transparence 255
set_option brush tool 1

# Places on the 1920 x 1080 screen, from the layout: the layer list's rows are
# 26 pixels apart from y 469 (the top row). A row starts at x 1752, left of
# where the fixed panel widths would put it; its eye column is the first 16
# pixels of the row itself. The new-layer and delete buttons lie under the list.
ROW_X=1830 EYE_X=1756 TOP_ROW=469 SECOND_ROW=495
NEW_LAYER="1856 1040" DELETE_LAYER="1876 1040"

# (mousemove --sync waits for a move, which never comes when the pointer is
# already there.)
click() {
  local X Y
  eval "$(xdotool getmouselocation --shell | grep -E '^[XY]=')"
  if [[ "$X $Y" != "$1 $2" ]]; then xdotool mousemove --sync "$1" "$2"; fi
  sleep 0.1
  xdotool click "${3:-1}"
  sleep 0.4
}

# True when the screen pixel (x, y) turns light within 5 seconds.
screen_light_at() {
  local x=$1 y=$2 r g b a end=$((SECONDS + 5))
  while ((SECONDS < end)); do
    screenshot "$E2E_WORK/screen.png"
    IFS=, read -r r g b a < <(pixel "$E2E_WORK/screen.png" "$x" "$y")
    ((r > 200 && g > 200 && b > 200)) && return 0
    sleep 0.2
  done
  return 1
}

start_untitled
find_canvas 500 10 >/dev/null || fail "canvas not found on the screen"

drag 400 300 700 300 15 # on Layer1
# shellcheck disable=SC2086
click $NEW_LAYER
drag 400 400 700 400 15 # on Layer2, the new active layer
screen_dark_at 550 300 5 || fail "no paint on Layer1"
screen_dark_at 550 400 5 || fail "no paint on Layer2"

# Layer2's row is on top; its eye hides the layer, a second click shows it.
click "$EYE_X" "$TOP_ROW"
screen_light_at 550 400 || fail "the eye did not hide Layer2"
screen_dark_at 550 300 5 || fail "hiding Layer2 hid Layer1's paint"
click "$EYE_X" "$TOP_ROW"
screen_dark_at 550 400 5 || fail "the eye did not show Layer2 again"

# Layer1's row, away from the eye: Layer1 becomes active and stays visible;
# a right click locks it, and a stroke is refused.
click "$ROW_X" "$SECOND_ROW"
screen_dark_at 550 300 5 || fail "a click on the row hid the layer"
click "$ROW_X" "$SECOND_ROW" 3
drag 400 500 700 500 15
wait_window 'Layer Error' 5 >/dev/null || fail "a stroke on the locked layer was not refused"
key Return
wait_window_gone 'Layer Error' 5 || fail "the refusal stayed open"
screen_light_at 550 500 || fail "the locked layer was painted"

# The delete button removes the top layer (Layer2) and its paint goes.
focus "$wid"
# shellcheck disable=SC2086
click $DELETE_LAYER
screenshot "$E2E_WORK/screen.png"
IFS=, read -r r g b a < <(pixel "$E2E_WORK/screen.png" "$ROW_X" "$SECOND_ROW")
((r > 200 && g > 200 && b > 200)) || fail "a second row is still shown after the delete ($r,$g,$b)"

focus "$wid"
key Escape
if wait_window '^Colvaro$' 5 >/dev/null; then key Return; fi # the question about the unsaved strokes
code=$(wait_exit 10) || fail "the program did not end"
[[ "$code" == 0 ]] || fail "exit code $code"
echo "ok"
