# Paint, export, save with Ctrl+S, quit; start again, open the saved document
# with Ctrl+O and export again: the same picture, and the title names the file;
# a start with the file on the command line opens it.
source "$(dirname "$0")/lib.sh"

paint_in_colour 0 0 0

start_untitled
origin=$(find_canvas 500 10) || fail "canvas not found on the screen"
read -r ox oy <<<"$origin"
drag $((ox + 300)) $((oy + 300)) $((ox + 600)) $((oy + 350)) 30
screen_dark_at $((ox + 450)) $((oy + 325)) 5 || fail "no paint on the screen"
export_png "$E2E_WORK/before.png"

focus "$wid"
key ctrl+s
wait_window '^(Sauvegarder|Save)$' 10 >/dev/null || fail "no save chooser"
sleep 0.5
xdotool type --delay 15 "$E2E_WORK/painting"
key Return
wait_file "$E2E_WORK/painting.ora" 10 || fail "no painting.ora written"
wait_file "$E2E_WORK/painting.cvd" 10 || fail "no painting.cvd written"
wait_window 'Colvaro 0\.156 - \[painting\.cvd\]' 5 >/dev/null || fail "the title does not name the document"
focus "$wid"
key Escape
code=$(wait_exit 10) || fail "Esc did not end the program"
[[ "$code" == 0 ]] || fail "exit code $code"

start_program
wid=$(wait_window 'Colvaro 0\.156 - \[Untitled\]' 15) || fail "no main window at the second start"
focus "$wid"
key ctrl+o
wait_window '^(Ouvrir|Open)$' 10 >/dev/null || fail "no open chooser"
sleep 0.5
key ctrl+a
xdotool type --delay 15 "$E2E_WORK/painting.cvd"
key Return
wait_window 'Colvaro 0\.156 - \[painting\.ora\]' 10 >/dev/null || fail "the document did not open"
export_png "$E2E_WORK/after.png"
# Pixels that differ in any channel, alpha included.
diff=$(compare -channel RGBA -metric AE "$E2E_WORK/before.png" "$E2E_WORK/after.png" null: 2>&1 || true)
[[ "$diff" == 0 ]] || fail "the picture after opening differs from the one saved in $diff pixels"
IFS=, read -r r g b a < <(pixel "$E2E_WORK/after.png" 450 325)
((r < 96 && g < 96 && b < 96 && a > 200)) || fail "no paint in the picture after opening ($r,$g,$b,$a)"

focus "$wid"
key Escape
code=$(wait_exit 10) || fail "Esc did not end the program"
[[ "$code" == 0 ]] || fail "exit code $code"

start_program "$E2E_WORK/painting.ora"
wid=$(wait_window 'Colvaro 0\.156 - \[painting\.ora\]' 15) || fail "the command line's document was not opened"
focus "$wid"
key Escape
code=$(wait_exit 10) || fail "Esc did not end the program"
[[ "$code" == 0 ]] || fail "exit code $code"
echo "ok"
