# The layer opacity field beside the blend button in the real window: a 0
# typed into it stays there (the view keeps its 200 %), and a percent typed
# with Return becomes the layer's opacity (the stroke shows lighter), which
# Ctrl+Z takes back in one step.
source "$(dirname "$0")/lib.sh"

set_option general doc_w 300
set_option general doc_h 200
set_option brush brush 1
set_option brush size 20
set_option brush mix_ok 0
set_option brush transparence 255
set_option brush tool 1

# The field's middle on the 1920 x 1080 screen, from the layout (the layer
# panel's top right, beside the blend button).
FIELD_X=1882 FIELD_Y=403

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

# Is the picture 600 x 400 on the screen (200 %)? Prints its origin.
zoomed_origin() {
  local origin row r g b a
  for row in 400 500 600 700; do
    origin=$(find_canvas "$row" 2) && break
  done
  [[ -n "$origin" ]] || return 1
  read -r ox oy <<<"$origin"
  screenshot "$E2E_WORK/zoomed.png"
  IFS=, read -r r g b a < <(pixel "$E2E_WORK/zoomed.png" $((ox + 599)) $((oy + 399)))
  checker_pixel "$r,$g,$b,$a" || return 1
  IFS=, read -r r g b a < <(pixel "$E2E_WORK/zoomed.png" $((ox + 601)) $((oy + 200)))
  [[ "$r,$g,$b" == "128,128,128" ]] || return 1
  echo "$ox $oy"
}
origin=$(zoomed_origin) || fail "the picture is not at 200 % on the screen"
read -r ox oy <<<"$origin"

drag $((ox + 100)) $((oy + 160)) $((ox + 500)) $((oy + 160)) 30
screen_dark_at $((ox + 300)) $((oy + 160)) 5 || fail "no paint on the screen under the stroke"

# Into the field: its 100 cleared, then a 0 (the key of View > Reset).
xdotool mousemove --sync "$FIELD_X" "$FIELD_Y"
sleep 0.1
xdotool click 1
sleep 0.3
key End
key BackSpace BackSpace BackSpace
key 0
sleep 0.5
origin=$(zoomed_origin) || fail "the 0 typed into the opacity field changed the view"
[[ "$origin" == "$ox $oy" ]] || fail "the 0 typed into the opacity field moved the view ($origin, was $ox $oy)"

# 50 and Return: the stroke shows at half its opacity.
key BackSpace
key 5 0
key Return
lighter=""
for _ in $(seq 25); do
  screenshot "$E2E_WORK/screen.png"
  IFS=, read -r r g b a < <(pixel "$E2E_WORK/screen.png" $((ox + 300)) $((oy + 160)))
  if ((r > 100 && r < 200)); then
    lighter=1
    break
  fi
  sleep 0.2
done
[[ -n "$lighter" ]] || fail "50 and Return in the field did not make the layer half opaque ($r,$g,$b)"

# Back on the canvas's keys: Ctrl+Z takes the typed opacity back.
key ctrl+z
screen_dark_at $((ox + 300)) $((oy + 160)) 5 || fail "Ctrl+Z did not take the typed opacity back"

focus "$wid"
key Escape
if wait_window '^Colvaro$' 5 >/dev/null; then key Return; fi # the question about the unsaved stroke
code=$(wait_exit 10) || fail "Esc did not end the program"
[[ "$code" == 0 ]] || fail "exit code $code"
echo "ok"
