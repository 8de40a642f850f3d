# Save As to a path, paint again, Ctrl+S: the same file is written again
# without a chooser, and its pixels hold the new stroke.
source "$(dirname "$0")/lib.sh"

paint_in_colour 0 0 0

start_untitled
origin=$(find_canvas 500 10) || fail "canvas not found on the screen"
read -r ox oy <<<"$origin"
drag $((ox + 100)) $((oy + 100)) $((ox + 300)) $((oy + 100)) 20

# File > Save As (Ctrl+Shift+Alt+S) always asks for a path.
focus "$wid"
key ctrl+shift+alt+s
wait_window '^(Sauvegarder|Save)$' 10 >/dev/null || fail "no chooser for Save As"
sleep 0.5
key ctrl+a  # the chooser offers the document's name
xdotool type --delay 15 "$E2E_WORK/inplace.ora"
key Return
wait_file "$E2E_WORK/inplace.ora" 10 || fail "Save As wrote no inplace.ora"
wait_window 'Colvaro 0\.156 - \[inplace\.ora\]' 5 >/dev/null || fail "the title does not name the document"
wait_window_gone '^(Sauvegarder|Save)$' 5 || fail "the chooser stayed"
before=$(md5sum < "$E2E_WORK/inplace.ora")

# A second stroke, lower down, then Ctrl+S.
drag $((ox + 100)) $((oy + 500)) $((ox + 300)) $((oy + 500)) 20
focus "$wid"
key ctrl+s
if wait_window '^(Sauvegarder|Save)$' 2 >/dev/null; then fail "Ctrl+S showed a chooser for a document with a file"; fi
end=$((SECONDS + 10))
while [[ "$(md5sum < "$E2E_WORK/inplace.ora")" == "$before" ]]; do
  ((SECONDS < end)) || fail "Ctrl+S did not write inplace.ora again"
  sleep 0.1
done
sleep 0.5  # the file is replaced whole: read it once the program is done

# The saved layer holds both strokes.
unzip -p "$E2E_WORK/inplace.ora" data/layer1.png > "$E2E_WORK/layer1.png" || fail "no layer picture in the file"
for y in 100 500; do
  IFS=, read -r r g b a < <(pixel "$E2E_WORK/layer1.png" 200 "$y")
  ((r < 96 && g < 96 && b < 96 && a > 200)) || fail "no stroke in the saved layer at 200,$y ($r,$g,$b,$a)"
done
IFS=, read -r r g b a < <(pixel "$E2E_WORK/layer1.png" 200 300)
((a == 0)) || fail "paint in the saved layer between the strokes ($r,$g,$b,$a)"

# Saved: Esc quits without asking.
focus "$wid"
key Escape
code=$(wait_exit 10) || fail "Esc did not end the program"
[[ "$code" == 0 ]] || fail "exit code $code"
echo "ok"
