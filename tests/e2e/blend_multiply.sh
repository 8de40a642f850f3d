# A layer set to Multiply over a painted one: where the two strokes cross, the
# screen and the exported picture show the product of the two colours.
source "$(dirname "$0")/lib.sh"

# Both strokes in (200, 100, 50), opaque: the product is (156, 39, 9).
paint_in_colour 200 100 50

start_untitled
origin=$(find_canvas 500 10) || fail "canvas not found on the screen"
read -r ox oy <<<"$origin"

# Layer1: left to right, 300 pixels below the canvas's top edge.
drag $((ox + 300)) $((oy + 300)) $((ox + 600)) $((oy + 300)) 30

# Layers > New Layer, then Multiply from the blend-mode menu (its second entry).
focus "$wid"
key alt
key Right Right Right Right
key Down
key Return
sleep 0.3
xdotool mousemove --sync 1849 400
sleep 0.1
xdotool click 1
sleep 0.5
key Down Down
key Return
sleep 0.3

# Layer2: top to bottom through the first stroke.
focus "$wid"
drag $((ox + 450)) $((oy + 150)) $((ox + 450)) $((oy + 450)) 30
sleep 0.3
screenshot "$E2E_WORK/screen.png"

export_png "$E2E_WORK/multiply.png"

lower=$(pixel "$E2E_WORK/multiply.png" 350 300)
upper=$(pixel "$E2E_WORK/multiply.png" 450 200)
both=$(pixel "$E2E_WORK/multiply.png" 450 300)
echo "export: lower $lower, upper $upper, crossing $both"
# The middle of a stroke is opaque but for the brush's last step (alpha 254 or 255).
opaque() { [[ "$1" =~ ^$2,(25[45])$ ]]; }
opaque "$lower" "200,100,50" || fail "the lower stroke is not its colour: $lower"
opaque "$upper" "200,100,50" || fail "the upper stroke over nothing is not its colour: $upper"
opaque "$both" "156,39,9" || fail "the crossing is not the product: $both"
shown=$(pixel "$E2E_WORK/screen.png" $((ox + 450)) $((oy + 300)))
side=$(pixel "$E2E_WORK/screen.png" $((ox + 450)) $((oy + 200)))
echo "screen: crossing $shown, upper stroke $side"
near "$shown" "156,39,9" || fail "the screen does not show the product: $shown"

focus "$wid"
key Escape
code=$(wait_exit 10) || fail "Esc did not end the program"
[[ "$code" == 0 ]] || fail "exit code $code"
echo "ok"
