# A quick drag of three long moves paints one unbroken line in the real
# window: the dabs are spaced along the path (the shipped spacing, 10 % of the
# brush size), not one per pointer event. Checked in the exported picture.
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
origin=$(find_canvas_on_rows 500 550 600) || fail "canvas not found on the screen"
read -r ox oy <<<"$origin"
echo "canvas at $ox,$oy"

# Document (50, 100) .. (550, 100) in three moves of about 167 pixels.
drag $((ox + 50)) $((oy + 100)) $((ox + 550)) $((oy + 100)) 3

export_png "$E2E_WORK/quick.png"
# Every pixel along the line is paint.
gaps=$("$CONVERT" "$E2E_WORK/quick.png" -crop 501x1+50+100 +repage -alpha extract -threshold 50% \
  -format '%[fx:round(w*(1-mean))]' info:)
[[ "$gaps" == "0" ]] || fail "the line has $gaps pixels without paint between 50 and 550"
IFS=, read -r r g b a < <(pixel "$E2E_WORK/quick.png" 300 125)
((a == 0)) || fail "paint far from the line at 300,125 ($r,$g,$b,$a)"

focus "$wid"
key Escape
code=$(wait_exit 10) || fail "Esc did not end the program"
[[ "$code" == 0 ]] || fail "exit code $code"
echo "ok"
