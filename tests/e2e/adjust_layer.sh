# Layers > Adjustement layer in the real window: Light/contrast previews on the
# canvas while its dialog is open and Annuler gives the layer back; Negative turns
# the stroke into its opposite colour in the exported picture.
source "$(dirname "$0")/lib.sh"

paint_in_colour 200 100 50

start_untitled
origin=$(find_canvas 500 10) || fail "canvas not found on the screen"
read -r ox oy <<<"$origin"
drag $((ox + 300)) $((oy + 300)) $((ox + 600)) $((oy + 300)) 30

# "r,g,b" of the screen pixel in the middle of the stroke, once it shows `want` (up to 5 s).
stroke_shows() {
  local want=$1 end=$((SECONDS + 5)) r g b a
  while ((SECONDS < end)); do
    screenshot "$E2E_WORK/screen.png"
    IFS=, read -r r g b a < <(pixel "$E2E_WORK/screen.png" $((ox + 450)) $((oy + 300)))
    near "$r,$g,$b" "$want" && return 0
    sleep 0.2
  done
  echo "$r,$g,$b"
  return 1
}
stroke_shows 200,100,50 >/dev/null || fail "the stroke is not (200, 100, 50) on the screen"

# The Layers menu (fifth), its Adjustement submenu after the four layer
# entries, then an entry of the submenu ($1 steps down from Level).
adjustment() {
  focus "$wid"
  key alt
  key Right Right Right Right
  key Down Down Down Down Down
  key Right
  for ((i = 0; i < $1; i++)); do key Down; done
  key Return
}

# Light/contrast: the lightness track bar ten steps right, +25.5 on each
# channel; then "Annuler" (its button at 320, 50 in the dialog, 70 x 25).
adjustment 1
dialog=$(wait_window 'Brightness|Light' 10) || fail "no Light/contrast dialog"
sleep 0.3
xdotool key --clearmodifiers Tab
for _ in $(seq 10); do xdotool key --clearmodifiers Right; done
got=$(stroke_shows 226,126,76) || fail "the canvas does not preview the lighter stroke: $got"
xdotool mousemove --window "$dialog" 355 62
sleep 0.1
xdotool click 1
wait_window_gone 'Brightness|Light' 5 || fail "Annuler did not close the dialog"
got=$(stroke_shows 200,100,50) || fail "after Annuler the stroke is not as it was: $got"

# Negative, then the picture exported.
adjustment 5
got=$(stroke_shows 55,155,205) || fail "the canvas does not show the negative: $got"
export_png "$E2E_WORK/negative.png"
IFS=, read -r r g b a < <(pixel "$E2E_WORK/negative.png" 450 300)
[[ "$r,$g,$b" == "55,155,205" && $a -ge 254 ]] || fail "the exported stroke is not the negative: $r,$g,$b,$a"
IFS=, read -r r g b a < <(pixel "$E2E_WORK/negative.png" 450 100)
((a == 0)) || fail "the negative made paint where there was none: $r,$g,$b,$a"

focus "$wid"
key Escape
code=$(wait_exit 10) || fail "Esc did not end the program"
[[ "$code" == 0 ]] || fail "exit code $code"
echo "ok"
