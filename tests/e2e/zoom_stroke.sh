# At 200 % a drag paints the document pixels under the pointer: View > Zoom
# 200% through the keyboard, a drag across the shown picture, then an export
# whose pixels show the stroke at half the screen distances.
source "$(dirname "$0")/lib.sh"

set_option general doc_w 300
set_option general doc_h 200
set_option brush brush 1
set_option brush size 20
set_option brush mix_ok 0
set_option brush transparence 255
set_option brush tool 1

start_untitled
find_canvas 500 10 >/dev/null || fail "canvas not found on the screen"

# View (the third menu) > Zoom 200% (its seventh entry).
key alt
key Right
key Right
key Down
for _ in 1 2 3 4 5 6; do key Down; done
key Return
sleep 0.5

# The picture, 600 x 400 on the screen now, is centred in the canvas area.
origin=""
for row in 400 500 600 700; do
  origin=$(find_canvas "$row" 3) && break
done
[[ -n "$origin" ]] || fail "canvas not found on the screen at 200 %"
read -r ox oy <<<"$origin"
screenshot "$E2E_WORK/zoomed.png"
IFS=, read -r r g b a < <(pixel "$E2E_WORK/zoomed.png" $((ox + 599)) $((oy + 399)))
checker_pixel "$r,$g,$b,$a" || fail "the picture is not 600 x 400 on the screen at 200 % ($r,$g,$b)"
IFS=, read -r r g b a < <(pixel "$E2E_WORK/zoomed.png" $((ox + 601)) $((oy + 200)))
[[ "$r,$g,$b" == "128,128,128" ]] || fail "the picture reaches past 600 pixels at 200 % ($r,$g,$b)"

# Screen (100, 160) .. (500, 160) of the picture: document (50, 80) .. (250, 80).
drag $((ox + 100)) $((oy + 160)) $((ox + 500)) $((oy + 160)) 30
screen_dark_at $((ox + 300)) $((oy + 160)) 5 || fail "no paint on the screen under the stroke"

export_png "$E2E_WORK/zoomed_stroke.png"
for x in 60 150 240; do
  IFS=, read -r r g b a < <(pixel "$E2E_WORK/zoomed_stroke.png" "$x" 80)
  ((r < 96 && g < 96 && b < 96 && a > 200)) || fail "no paint in the export at $x,80 ($r,$g,$b,$a)"
done
# A 20-pixel brush: nothing 15 pixels off the line, and nothing where a 100 % mapping would have put it.
for p in "150 95" "150 65" "200 160" "280 80"; do
  read -r x y <<<"$p"
  IFS=, read -r r g b a < <(pixel "$E2E_WORK/zoomed_stroke.png" "$x" "$y")
  ((a == 0)) || fail "paint in the export at $x,$y ($r,$g,$b,$a)"
done

focus "$wid"
key Escape
code=$(wait_exit 10) || fail "Esc did not end the program"
[[ "$code" == 0 ]] || fail "exit code $code"
echo "ok"
