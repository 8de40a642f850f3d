# The view turned a quarter clockwise with Ctrl+] (six 15-degree steps): a
# line dragged across the screen from left to right is a vertical line in the
# document, as the exported picture shows.
source "$(dirname "$0")/lib.sh"

set_option general doc_w 600
set_option general doc_h 200
set_option brush brush 1 # a round, opaque brush
set_option brush size 20
set_option brush space 10
set_option brush mix_ok 0
set_option brush transparence 255
set_option brush tool 1

start_untitled
find_canvas_on_rows 500 550 600 >/dev/null || fail "canvas not found on the screen"
for _ in 1 2 3 4 5 6; do key ctrl+bracketright; done
xdotool mousemove --sync 5 5 # off the canvas: the brush outline goes with the pointer
sleep 0.5
# Turned, the document is 200 wide on the screen.
origin=$(find_canvas_on_rows 500 550 600) || fail "the turned canvas not found on the screen"
read -r ox oy <<<"$origin"
echo "turned canvas at $ox,$oy"
"$CONVERT" "$E2E_WORK/screen.png" -crop "400x1+$ox+550" +repage -depth 8 txt:- | grep -cE '#(FFFFFF|CBCBCB)' |
  { read -r n; ((n >= 195 && n <= 205)) || fail "the turned canvas is $n pixels wide on row 550, not 200"; }

drag $((ox + 30)) 550 $((ox + 170)) 550 10

export_png "$E2E_WORK/turned.png"
# The paint's box: about a brush wide and the drag's length (140) plus a brush tall.
read -r w h x y < <("$CONVERT" "$E2E_WORK/turned.png" -alpha extract -threshold 50% -trim -format '%w %h %X %Y\n' info:)
echo "paint ${w}x$h at $x,$y"
((w >= 18 && w <= 22)) || fail "the line is $w pixels wide in the document (a vertical one is a brush wide)"
((h >= 150 && h <= 170)) || fail "the line is $h pixels tall in the document, not the drag's length"

focus "$wid"
key Escape
if wait_window '^Colvaro$' 5 >/dev/null; then key Return; fi # the question about the unsaved strokes
code=$(wait_exit 10) || fail "the program did not end"
[[ "$code" == 0 ]] || fail "exit code $code"
echo "ok"
