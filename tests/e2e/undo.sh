# A stroke, Ctrl+Z: the exported picture is empty; Ctrl+Y: the export has the
# stroke again. The screen follows each key at once.
source "$(dirname "$0")/lib.sh"

set_option brush size 40
set_option brush mix_ok 0
set_option brush transparence 255
set_option brush tool 1

start_untitled
origin=$(find_canvas 500 10) || fail "canvas not found on the screen"
read -r ox oy <<<"$origin"

# Alpha of the exported picture $1 under the stroke at each x of row 300.
stroke_alphas() {
  local x r g b a out=""
  for x in 330 450 600; do
    IFS=, read -r r g b a < <(pixel "$1" "$x" 300)
    out+="$a "
  done
  echo "$out"
}

drag $((ox + 300)) $((oy + 300)) $((ox + 600)) $((oy + 300)) 30
screen_dark_at $((ox + 450)) $((oy + 300)) 5 || fail "no paint on the screen under the stroke"

focus "$wid"
key ctrl+z
sleep 0.3
screenshot "$E2E_WORK/undone.png"
checker_pixel "$(pixel "$E2E_WORK/undone.png" $((ox + 450)) $((oy + 300)))" ||
  fail "the screen still shows the stroke after Ctrl+Z"
export_png "$E2E_WORK/undone_export.png"
[[ "$(stroke_alphas "$E2E_WORK/undone_export.png")" == "0 0 0 " ]] ||
  fail "paint in the export after Ctrl+Z: alphas $(stroke_alphas "$E2E_WORK/undone_export.png")"

focus "$wid"
key ctrl+y
sleep 0.3
screen_dark_at $((ox + 450)) $((oy + 300)) 5 || fail "the screen does not show the stroke after Ctrl+Y"
export_png "$E2E_WORK/redone_export.png"
for x in 330 450 600; do
  IFS=, read -r r g b a < <(pixel "$E2E_WORK/redone_export.png" "$x" 300)
  ((r < 96 && g < 96 && b < 96 && a > 200)) || fail "no paint in the export after Ctrl+Y at $x,300 ($r,$g,$b,$a)"
done

focus "$wid"
key Escape
code=$(wait_exit 10) || fail "Esc did not end the program"
[[ "$code" == 0 ]] || fail "exit code $code"
echo "ok"
