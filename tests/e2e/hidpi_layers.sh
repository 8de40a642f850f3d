# At twice the scale on a 1600 x 1000 screen (QT_SCALE_FACTOR=2): the main
# window fits, the layer list keeps rows to click, and a click on a row
# selects that layer (its row takes the selection's blue).
export E2E_SCREEN=1600x1000x24 QT_SCALE_FACTOR=2
source "$(dirname "$0")/lib.sh"

# Places on the screen, from the layout at this scale: a column through the
# layer list's rows (away from the eye and the name), the new-layer button
# under the list. The rows are found on the screen.
ROW_X=1480 LIST_TOP=560 LIST_BOTTOM=900 NEW_LAYER="1473 835"

# Prints the first and last y of the selection's blue down the row column.
selected_rows() {
  screenshot "$E2E_WORK/screen.png"
  "$CONVERT" "$E2E_WORK/screen.png" -crop "1x$((LIST_BOTTOM - LIST_TOP))+$ROW_X+$LIST_TOP" +repage txt:- |
    awk -v top="$LIST_TOP" -F'[,:() ]+' '/^[0-9]/ {
      y = $2 + top; r = $3; g = $4; b = $5
      if (b > 150 && r < 110 && g < 140) { if (first == "") first = y; last = y }
    } END { if (first != "") print first, last }'
}

click() {
  xdotool mousemove --sync "$1" "$2" 2>/dev/null || xdotool mousemove "$1" "$2"
  sleep 0.1
  xdotool click 1
  sleep 0.5
}

start_untitled
sleep 1
read -r first last < <(selected_rows) || fail "no layer row is shown as selected"
height=$((last - first + 1))
((height >= 30)) || fail "the selected row is $height pixels high: the list has no room"

# A new layer: its row on top, selected; Layer1's row below it.
# shellcheck disable=SC2086
click $NEW_LAYER
read -r top bottom < <(selected_rows) || fail "no row selected after the new layer"
((top == first)) || fail "the new layer's row is not the top one ($top, not $first)"
second=$((bottom + height / 2 + 4))
((second < LIST_BOTTOM - 10)) || fail "no room for a second row in the list"

# A click on Layer1's row selects it: the blue moves down a row.
click "$ROW_X" "$second"
read -r now nowBottom < <(selected_rows) || fail "no row selected after the click"
((now > bottom && now <= second && nowBottom >= second)) ||
  fail "the click on the second row did not select it (blue at $now-$nowBottom, clicked at $second)"

focus "$wid"
key Escape
if wait_window '^Colvaro$' 5 >/dev/null; then key Return; fi # the question about the unsaved layer
wait_exit 20 >/dev/null || fail "the program did not end"
echo "PASS: at twice the scale a click on a layer row selects it"
