# A stroke dragged with the pointer paints under the pointer: seen on the
# screen, and in the picture exported through File > Export > PNG.
source "$(dirname "$0")/lib.sh"

set_option brush size 40
set_option brush mix_ok 0
set_option brush transparence 255
set_option brush tool 1

start_untitled
origin=$(find_canvas 500 10) || fail "canvas not found on the screen"
read -r ox oy <<<"$origin"
echo "canvas at $ox,$oy"

# Left to right across the canvas, 300 pixels below its top edge.
drag $((ox + 300)) $((oy + 300)) $((ox + 600)) $((oy + 300)) 30
for x in 330 450 600; do
  screen_dark_at $((ox + x)) $((oy + 300)) 5 || fail "no paint on the screen under the stroke at $x,300"
done
screenshot "$E2E_WORK/after.png"
checker_pixel "$(pixel "$E2E_WORK/after.png" $((ox + 450)) $((oy + 420)))" ||
  fail "paint far from the stroke"

# File > Export > "Export the image as png", through the keyboard.
export_png "$E2E_WORK/stroke.png"
for x in 330 450 600; do
  IFS=, read -r r g b a < <(pixel "$E2E_WORK/stroke.png" "$x" 300)
  ((r < 96 && g < 96 && b < 96 && a > 200)) || fail "no paint in the export under the stroke at $x,300 ($r,$g,$b,$a)"
done
for p in "450 420" "300 100" "1000 1000"; do
  read -r x y <<<"$p"
  IFS=, read -r r g b a < <(pixel "$E2E_WORK/stroke.png" "$x" "$y")
  ((a == 0)) || fail "paint in the export at $x,$y ($r,$g,$b,$a)"
done

focus "$wid"
key Escape
# The export kept the stroke: Esc quits without asking.
code=$(wait_exit 10) || fail "Esc did not end the program"
[[ "$code" == 0 ]] || fail "exit code $code"
echo "ok"
