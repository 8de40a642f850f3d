# The roughboard is a board to paint on: a drag across it paints there (not on
# the canvas), and the stroke is still on it after a restart.
source "$(dirname "$0")/lib.sh"

paint_in_colour 200 20 30 15
set_option brush brush 1 # round and opaque: its centre is the colour itself
set_option brush space 10

click() {
  xdotool mousemove --sync "$1" "$2"
  sleep 0.1
  xdotool click 1
  sleep 0.4
}

# The screen row y from x0 to x1 as "r,g,b" words.
row_colours() {
  screenshot "$E2E_WORK/screen.png"
  "$CONVERT" "$E2E_WORK/screen.png" -crop "$(($2 - $1 + 1))x1+$1+$3" +repage -depth 8 txt:- |
    awk -F'[()]' '!/^#/ { print $2 }'
}
painted_on_row() { row_colours "$@" | grep -c '^200,20,30' || true; }

start_untitled
find_canvas 500 10 >/dev/null || fail "canvas not found on the screen"
click 1890 182 # the Roughboard tab
before=$(painted_on_row 1770 1840 250)
drag 1770 250 1840 250 14
end=$((SECONDS + 10))
until (($(painted_on_row 1770 1840 250) > before + 30)); do
  ((SECONDS < end)) || fail "the drag did not paint on the roughboard"
  sleep 0.3
done
row_colours 1770 1840 250 >"$E2E_WORK/board_row.txt"

# Nothing of the document changed: Esc quits without a question.
focus "$wid"
key Escape
wait_exit 20 >/dev/null || fail "the program did not quit"
[[ -s "$E2E_WORK/roughboard.png" ]] || fail "the board was not kept beside colvaro.ini"
start_untitled
find_canvas 500 10 >/dev/null || fail "canvas not found after the restart"
click 1890 182
end=$((SECONDS + 10))
until row_colours 1770 1840 250 | cmp -s - "$E2E_WORK/board_row.txt"; do
  ((SECONDS < end)) || fail "the stroke on the roughboard is not there after a restart"
  sleep 0.3
done
echo "PASS"
