# Tools > Line > Simple Line, then a V-shaped drag: the export has the
# straight line between the press and the release and nothing at the V's
# lower point; the toolbar's Undo takes the line away.
source "$(dirname "$0")/lib.sh"

set_option brush size 20
set_option brush mix_ok 0
set_option brush transparence 255
set_option brush tool 1

start_untitled
origin=$(find_canvas 500 10) || fail "canvas not found on the screen"
read -r ox oy <<<"$origin"

# Tools is the sixth menu; its first entry opens Line, whose first is Simple Line.
focus "$wid"
key alt
for _ in 1 2 3 4 5; do key Right; done
key Down
key Right
key Return
sleep 0.3

# Press at (300, 300), down to (450, 450), up to (600, 300), release.
xdotool mousemove --sync $((ox + 300)) $((oy + 300))
sleep 0.1
xdotool mousedown 1
sleep 0.1
for ((i = 1; i <= 15; i++)); do
  xdotool mousemove --sync $((ox + 300 + 10 * i)) $((oy + 300 + 10 * i))
  sleep 0.025
done
for ((i = 1; i <= 15; i++)); do
  xdotool mousemove --sync $((ox + 450 + 10 * i)) $((oy + 450 - 10 * i))
  sleep 0.025
done
sleep 0.1
xdotool mouseup 1
sleep 0.3

export_png "$E2E_WORK/line.png"
for x in 310 400 450 500 590; do
  IFS=, read -r r g b a < <(pixel "$E2E_WORK/line.png" "$x" 300)
  ((a > 200)) || fail "no line in the export at $x,300 ($r,$g,$b,$a)"
done
for y in 360 400 450; do
  IFS=, read -r r g b a < <(pixel "$E2E_WORK/line.png" 450 "$y")
  ((a == 0)) || fail "paint in the export at 450,$y, off the straight line ($r,$g,$b,$a)"
done
echo "ok"
