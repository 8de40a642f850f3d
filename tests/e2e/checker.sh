# An empty new document shows its transparency as the checkerboard: squares
# of 8 screen pixels in the two greys, side by side along a row.
source "$(dirname "$0")/lib.sh"

start_untitled
origin=$(find_canvas 500 10) || fail "canvas not found on the screen"
read -r ox oy <<<"$origin"
echo "canvas at $ox,$oy"
screenshot "$E2E_WORK/empty.png"
# 64 pixels of row 300 of the canvas: both greys, each in runs of 8 (the first may be cut).
row=$("$CONVERT" "$E2E_WORK/empty.png" -crop "64x1+$((ox + 200))+$((oy + 300))" +repage -depth 8 txt:- |
  awk -F'[,: ]+' '!/^#/ { if ($0 ~ /#FFFFFF/) printf "L"; else if ($0 ~ /#CBCBCB/) printf "D"; else printf "?" }')
echo "row: $row"
[[ "$row" != *"?"* ]] || fail "the empty canvas shows something else than the two greys: $row"
[[ "$row" == *LLLLLLLLDDDDDDDD* || "$row" == *DDDDDDDDLLLLLLLL* ]] || fail "no squares of 8 pixels: $row"
[[ "$row" != *LLLLLLLLL* && "$row" != *DDDDDDDDD* ]] || fail "a run longer than 8 pixels: $row"

focus "$wid"
key Escape
code=$(wait_exit 10) || fail "Esc did not end the program"
[[ "$code" == 0 ]] || fail "exit code $code"
echo "ok"
