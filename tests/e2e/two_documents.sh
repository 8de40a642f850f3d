# Two documents from the command line: the last is shown; a stroke in it, then
# Ctrl+Tab shows the first, whose export has its own pixels alone; Ctrl+Tab
# again shows the second with its stroke.
source "$(dirname "$0")/lib.sh"

paint_in_colour 0 0 0

# a.ora: one opaque red layer; b.ora: one opaque white layer; both 800 x 600.
make_ora() {
  local name=$1 colour=$2
  "$CONVERT" -size 800x600 "xc:$colour" -define png:color-type=6 "$E2E_WORK/$name.png"
  python3 - "$E2E_WORK/$name.ora" "$E2E_WORK/$name.png" <<'PY'
import sys, zipfile
with zipfile.ZipFile(sys.argv[1], "w") as z:
    z.writestr(zipfile.ZipInfo("mimetype"), "image/openraster")
    z.writestr("stack.xml", '<?xml version="1.0"?><image w="800" h="600"><stack>'
               '<layer name="Layer1" src="data/layer1.png"/></stack></image>')
    z.write(sys.argv[2], "data/layer1.png")
PY
}
make_ora a red
make_ora b white

start_program "$E2E_WORK/a.ora" "$E2E_WORK/b.ora"
wid=$(wait_window 'Colvaro 0\.156 - \[b\.ora\]' 15) || fail "the second document is not the one shown"
focus "$wid"
origin=$(find_canvas_on_rows 400 300 500) || fail "canvas not found on the screen"
read -r ox oy <<<"$origin"
drag $((ox + 100)) $((oy + 200)) $((ox + 500)) $((oy + 200)) 20
screen_dark_at $((ox + 300)) $((oy + 200)) 5 || fail "no stroke on the screen in b"

focus "$wid"
key ctrl+Tab
wait_window 'Colvaro 0\.156 - \[a\.ora\]' 5 >/dev/null || fail "Ctrl+Tab did not show a"
export_png "$E2E_WORK/a_export.png"
for spot in "300 200" "100 200" "500 200" "10 10" "790 590"; do
  read -r x y <<<"$spot"
  IFS=, read -r r g b al < <(pixel "$E2E_WORK/a_export.png" "$x" "$y")
  ((r > 240 && g < 16 && b < 16)) || fail "a's export is not its own red at $x,$y ($r,$g,$b,$al)"
done

focus "$wid"
key ctrl+Tab
wait_window 'Colvaro 0\.156 - \[b\.ora\]' 5 >/dev/null || fail "Ctrl+Tab did not show b again"
export_png "$E2E_WORK/b_export.png"
IFS=, read -r r g b al < <(pixel "$E2E_WORK/b_export.png" 300 200)
((r < 96 && g < 96 && b < 96)) || fail "b lost its stroke ($r,$g,$b,$al)"
IFS=, read -r r g b al < <(pixel "$E2E_WORK/b_export.png" 300 450)
((r > 240 && g > 240 && b > 240)) || fail "b is not white away from its stroke ($r,$g,$b,$al)"

# b has unsaved changes (an export keeps no document that has a file): the
# quit question, answered Yes.
focus "$wid"
key Escape
box=$(wait_window '^Colvaro$' 10) || fail "no question about b's unsaved changes"
focus "$box"
key Return
code=$(wait_exit 10) || fail "Esc did not end the program"
[[ "$code" == 0 ]] || fail "exit code $code"
echo "ok"
