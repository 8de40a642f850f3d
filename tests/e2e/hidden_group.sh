# A group in the real window: a band painted, Layers > New Group, the band's
# layer moved into the group with Ctrl+Up, the group hidden with its eye:
# the export holds nothing of the band; saved as .ora and opened again, the
# group is still a hidden stack holding the layer and the export is the same.
source "$(dirname "$0")/lib.sh"

paint_in_colour 0 0 0 60
set_option brush brush 1
set_option brush mix_ok 0

# Places on the 1920 x 1080 screen, from the layout (see layer_panel.sh).
ROW_X=1830 EYE_X=1756 TOP_ROW=469 SECOND_ROW=495

click() {
  xdotool mousemove --sync "$1" "$2" 2>/dev/null || xdotool mousemove "$1" "$2"
  sleep 0.1
  xdotool click 1
  sleep 0.4
}

# The greatest alpha of a picture file.
most_alpha() { "$CONVERT" "$1" -alpha extract -format '%[fx:int(255*maxima+.5)]' info:; }

start_untitled
origin=$(find_canvas 500 10) || fail "canvas not found on the screen"
read -r ox oy <<<"$origin"
drag $((ox + 200)) $((oy + 300)) $((ox + 800)) $((oy + 300)) 40
screen_dark_at $((ox + 500)) $((oy + 300)) 5 || fail "no band on the screen"

# Layers > New Group, the tenth entry, the ninth the keys reach: Merge Down
# is greyed with one layer and skipped. Group1 above Layer1, on the top row.
focus "$wid"
key alt
key Right Right Right Right
for _ in $(seq 9); do key Down; done
key Return
sleep 0.3
# Layer1's row made active, then up into the group above it.
click "$ROW_X" "$SECOND_ROW"
focus "$wid"
key ctrl+Up
export_png "$E2E_WORK/shown.png"
IFS=, read -r r g b a < <(pixel "$E2E_WORK/shown.png" 500 300)
((a == 255)) || fail "the band does not show in its group: $r,$g,$b,$a"

# The group's row is on top: its eye hides it and the band with it.
click "$EYE_X" "$TOP_ROW"
export_png "$E2E_WORK/hidden.png"
alpha=$(most_alpha "$E2E_WORK/hidden.png")
[[ "$alpha" == 0 ]] || fail "something of the hidden group's layer shows (alpha up to $alpha)"

focus "$wid"
key ctrl+s
wait_window '^(Sauvegarder|Save)$' 10 >/dev/null || fail "no save chooser"
sleep 0.5
xdotool type --delay 15 "$E2E_WORK/grouped"
key Return
wait_file "$E2E_WORK/grouped.ora" 10 || fail "no grouped.ora written"
wait_window 'Colvaro 0\.156 - \[grouped\.cvd\]' 5 >/dev/null || fail "the title does not name the document"
# The file holds the group as a hidden stack with the layer in it.
stack=$(unzip -p "$E2E_WORK/grouped.ora" stack.xml | tr -d '\n')
grep -Eq '<stack[^>]*visibility="hidden"[^>]*>[^<]*<layer[^>]*name="Layer1"' <<<"$stack" ||
  fail "the group is not saved as a hidden stack holding Layer1: $stack"
focus "$wid"
key Escape
code=$(wait_exit 10) || fail "Esc did not end the program"
[[ "$code" == 0 ]] || fail "exit code $code"

start_program "$E2E_WORK/grouped.ora"
wid=$(wait_window 'Colvaro 0\.156 - \[grouped\.ora\]' 15) || fail "the saved document was not opened"
focus "$wid"
export_png "$E2E_WORK/reopened.png"
diff=$(compare -channel RGBA -metric AE "$E2E_WORK/hidden.png" "$E2E_WORK/reopened.png" null: 2>&1 || true)
[[ "$diff" == 0 ]] || fail "the document opened again exports $diff other pixels"

focus "$wid"
key Escape
if wait_window '^Colvaro$' 5 >/dev/null; then key Return; fi
code=$(wait_exit 10) || fail "the program did not end"
[[ "$code" == 0 ]] || fail "exit code $code"
echo "ok"
