# A mask in the real window: a band painted, the panel's mask button, then a
# black stroke across the band's left half on the mask, which is the target:
# in the exported picture that half of the band is transparent and the rest
# of the picture is byte for byte what it was before the mask.
source "$(dirname "$0")/lib.sh"

paint_in_colour 0 0 0 80
set_option brush brush 1
set_option brush mix_ok 0

# Places on the 1920 x 1080 screen, from the layout (see layer_panel.sh): the
# mask button lies under the layer list, left of the new-layer button.
MASK_BUTTON="1836 1040"

click() {
  xdotool mousemove --sync "$1" "$2" 2>/dev/null || xdotool mousemove "$1" "$2"
  sleep 0.1
  xdotool click 1
  sleep 0.4
}

start_untitled
origin=$(find_canvas 500 10) || fail "canvas not found on the screen"
read -r ox oy <<<"$origin"
drag $((ox + 200)) $((oy + 300)) $((ox + 800)) $((oy + 300)) 40
screen_dark_at $((ox + 500)) $((oy + 300)) 5 || fail "no band on the screen"
export_png "$E2E_WORK/before.png"

# shellcheck disable=SC2086
click $MASK_BUTTON
# On the mask, from left of the band to its middle.
drag $((ox + 100)) $((oy + 300)) $((ox + 450)) $((oy + 300)) 40
export_png "$E2E_WORK/after.png"

for x in 220 300 400; do
  IFS=, read -r r g b a < <(pixel "$E2E_WORK/before.png" "$x" 300)
  ((a == 255)) || fail "no band at $x,300 before the mask: $r,$g,$b,$a"
  IFS=, read -r r g b a < <(pixel "$E2E_WORK/after.png" "$x" 300)
  ((a == 0)) || fail "the masked half shows at $x,300: $r,$g,$b,$a"
done
# Right of what the mask stroke reached (its radius 40 past x 450, and its
# soft edge), every pixel as it was; the band still there.
w=$(identify -format %w "$E2E_WORK/before.png")
h=$(identify -format %h "$E2E_WORK/before.png")
crop="$((w - 520))x${h}+520+0"
"$CONVERT" "$E2E_WORK/before.png" -crop "$crop" +repage "$E2E_WORK/before_right.png"
"$CONVERT" "$E2E_WORK/after.png" -crop "$crop" +repage "$E2E_WORK/after_right.png"
diff=$(compare -channel RGBA -metric AE "$E2E_WORK/before_right.png" "$E2E_WORK/after_right.png" null: 2>&1 || true)
[[ "$diff" == 0 ]] || fail "the mask changed $diff pixels it does not hide"
IFS=, read -r r g b a < <(pixel "$E2E_WORK/after.png" 700 300)
((r < 30 && g < 30 && b < 30 && a == 255)) || fail "the band's right half is gone: $r,$g,$b,$a"

focus "$wid"
key Escape
if wait_window '^Colvaro$' 5 >/dev/null; then key Return; fi # the question about the unsaved strokes
code=$(wait_exit 10) || fail "the program did not end"
[[ "$code" == 0 ]] || fail "exit code $code"
echo "ok"
