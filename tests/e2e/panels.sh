# The brush and colour panels in the real window: a click on the seventh brush
# thumbnail paints with brush 7 (the very dab C lays with it), a .gpl of 24
# colours imported with Ctrl+Shift+N fills 24 cells of the Swatch grid with
# exactly its colours, and the palette is there again at the next start.
source "$(dirname "$0")/lib.sh"

set_option brush brush 6
set_option brush size 41
set_option brush mix_ok 0
set_option brush transparence 255
set_option brush tool 1
set_option brush space 1000 # with spacing the press itself paints its one dab

click() {
  xdotool mousemove --sync "$1" "$2"
  sleep 0.1
  xdotool click 1
  sleep 0.4
}

# One dab at (x, y): a press and a release there.
dab() {
  xdotool mousemove --sync "$1" "$2"
  sleep 0.1
  xdotool mousedown 1
  sleep 0.15
  xdotool mouseup 1
  sleep 0.4
}

# The 61 x 61 screen square around (x, y), to $3.
square() { "$CONVERT" "$E2E_WORK/screen.png" -crop "61x61+$(($1 - 30))+$(($2 - 30))" +repage "$3"; }

start_untitled
find_canvas 500 10 >/dev/null || fail "canvas not found on the screen"

# The Brush tab's thumbnails: four a row, 40 pixels apart, from (1753, 198).
thumb() { click $((1753 + 19 + 40 * (($1 - 1) % 4))) $((198 + 19 + 40 * (($1 - 1) / 4))); }
# Random rotation off (the General tab's box; random size is off from the
# start), so that every dab of one brush is the same picture. (A first dab
# away from them: the press that paints a dab after a click on a control needs
# the pointer to have been on the document since start-up.)
click 17 244
dab 400 700
thumb 7
dab 400 300
key x # back to brush 6 ...
key c # ... and on to 7 as C goes
dab 608 300 # a whole number of the checkerboard's square pairs from the first
thumb 1
dab 800 300
sleep 0.5
screenshot "$E2E_WORK/screen.png"
covered() {
  square "$1" "$2" "$E2E_WORK/square.png"
  "$CONVERT" "$E2E_WORK/square.png" -colorspace gray -threshold 50% -negate -format '%[fx:int(mean*w*h+.5)]' info:
}
seven_click=$(covered 400 300)
one=$(covered 800 300)
((seven_click > 30)) || fail "the click on thumbnail 7 painted no dab ($seven_click dark pixels)"
# The dab after the click is brush 7's after C, pixel for pixel.
square 400 300 "$E2E_WORK/seven_click.png"
square 608 300 "$E2E_WORK/seven_c.png"
differ=$(compare -metric AE "$E2E_WORK/seven_click.png" "$E2E_WORK/seven_c.png" null: 2>&1 || true)
[[ "$differ" == "0" ]] || fail "the dab after a click on thumbnail 7 differs from brush 7's after C in $differ pixels"
((one > 3 * seven_click)) || fail "brush 1's dab ($one pixels) looks like brush 7's ($seven_click)"

# A GIMP palette of 24 colours.
gpl="$E2E_WORK/test.gpl"
{
  echo "GIMP Palette"
  echo "Name: e2e"
  echo "#"
  for ((i = 0; i < 24; i++)); do echo "$((i * 10)) $((255 - i)) $((i * 3)) Colour $i"; done
} >"$gpl"
focus "$wid"
key ctrl+shift+n
wait_window '^(Import a Swatch|Importer un nuancier)$' 10 >/dev/null || fail "no swatch chooser"
sleep 0.5
xdotool type --delay 15 "$gpl"
key Return
sleep 0.5
click 1887 62 # the Swatch tab

# Cell i of the grid: 14 pixels a side, ten a row, from the first cell's corner.
cells_show_the_file() {
  screenshot "$E2E_WORK/screen.png"
  local origin ox oy
  origin=$("$CONVERT" "$E2E_WORK/screen.png" -crop "200x120+1720+60" +repage -depth 8 txt:- |
    awk -F'[,: ]+' '/#00FF00/ { print $1 + 1720, $2 + 60; exit }')
  [[ -n "$origin" ]] || return 1
  read -r ox oy <<<"$origin"
  for ((i = 0; i < 24; i++)); do
    local x=$((ox + 14 * (i % 10) + 5)) y=$((oy + 14 * (i / 10) + 5)) want got
    want="$((i * 10)),$((255 - i)),$((i * 3)),255"
    got=$(pixel "$E2E_WORK/screen.png" "$x" "$y")
    [[ "$got" == "$want" ]] || { echo "cell $i at $x,$y shows $got, not $want" >&2; return 1; }
  done
}
end=$((SECONDS + 10))
until cells_show_the_file; do
  ((SECONDS < end)) || fail "the Swatch grid does not show the palette's 24 colours"
  sleep 0.3
done

# Kept with the user's settings: the next start shows it again. (The dabs
# are unsaved: Esc asks, the default button quits.)
focus "$wid"
key Escape
box=$(wait_window '^Colvaro$' 10) || fail "quitting did not ask about the unsaved changes"
for _ in 1 2 3; do
  focus "$box"
  key Return
  wait_window_gone '^Colvaro$' 3 && break
done
wait_exit 20 >/dev/null || fail "the program did not quit"
start_untitled
sleep 1
click 1887 62
end=$((SECONDS + 10))
until cells_show_the_file; do
  ((SECONDS < end)) || fail "the palette is gone after a restart"
  sleep 0.3
done
echo "PASS"
