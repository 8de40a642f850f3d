# Keep the Transparency in the real window: a band painted and turned to its
# negative, the panel's box ticked, then a stroke across the band and the
# empty layer around it: in the exported picture the band has the stroke's
# colour and the empty parts stay fully transparent.
source "$(dirname "$0")/lib.sh"

paint_in_colour 200 100 50
set_option brush mix_ok 0

# The box lies in the layer panel 20 pixels above the layer list, at the
# panel's left like the rows (see layer_panel.sh for the list's place).
KEEP_BOX="1760 443"

click() {
  xdotool mousemove --sync "$1" "$2" 2>/dev/null || xdotool mousemove "$1" "$2"
  sleep 0.1
  xdotool click 1
  sleep 0.4
}

start_untitled
origin=$(find_canvas 500 10) || fail "canvas not found on the screen"
read -r ox oy <<<"$origin"
drag $((ox + 300)) $((oy + 300)) $((ox + 600)) $((oy + 300)) 30

# Layers > Adjustement > Negative (see adjust_layer.sh): the band becomes 55, 155, 205.
focus "$wid"
key alt
key Right Right Right Right
key Down Down Down Down Down
key Right
for _ in 1 2 3 4 5; do key Down; done
key Return
sleep 0.5

export_png "$E2E_WORK/band.png"
IFS=, read -r r g b band_alpha < <(pixel "$E2E_WORK/band.png" 450 300)
[[ "$r,$g,$b" == "55,155,205" && $band_alpha -ge 250 ]] || fail "the band is not the negative: $r,$g,$b,$band_alpha"
# shellcheck disable=SC2086
click $KEEP_BOX

# Down across the band, from the empty layer above it to the empty layer below.
drag $((ox + 450)) $((oy + 200)) $((ox + 450)) $((oy + 400)) 30

export_png "$E2E_WORK/kept.png"
IFS=, read -r r g b a < <(pixel "$E2E_WORK/kept.png" 350 300)
[[ "$r,$g,$b" == "55,155,205" && $a -ge 250 ]] || fail "the band away from the stroke is not the negative: $r,$g,$b,$a"
# The band under the stroke: the stroke's colour (within the brush's rounding), its alpha as it was.
IFS=, read -r r g b a < <(pixel "$E2E_WORK/kept.png" 450 300)
((r >= 197 && r <= 200 && g >= 98 && g <= 102 && b >= 48 && b <= 52)) || fail "the stroke did not recolour the band: $r,$g,$b,$a"
((a == band_alpha)) || fail "the stroke changed the band's alpha: $a, was $band_alpha"
for y in 210 250 350 390; do
  IFS=, read -r r g b a < <(pixel "$E2E_WORK/kept.png" 450 "$y")
  ((a == 0)) || fail "the stroke painted the empty layer at 450,$y: $r,$g,$b,$a"
done

focus "$wid"
key Escape
code=$(wait_exit 10) || fail "Esc did not end the program"
[[ "$code" == 0 ]] || fail "exit code $code"
echo "ok"
