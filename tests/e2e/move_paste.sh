# A painted stroke, a rectangle selected across it (Tools > Select >
# Rectangle), Ctrl+X, Ctrl+V: the paste floats in the middle of the view,
# where the rectangle was; 7 Right, Shift+Down, 3 Down and Return lay it
# 7 pixels right and 13 down. The export holds the rectangle's pixels moved
# by that much (over what lies there), the transparency where they were, and
# nothing else changed.
source "$(dirname "$0")/lib.sh"

set_option general doc_w 600
set_option general doc_h 400
paint_in_colour 200 30 30 30

start_untitled
origin=$(find_canvas_on_rows 500 550 600 400) || fail "canvas not found on the screen"
read -r ox oy <<<"$origin"

drag $((ox + 150)) $((oy + 120)) $((ox + 450)) $((oy + 280))

# The middle of the canvas area's visible part on the screen: the grey
# surround's extent across the canvas's middle row and down its middle column.
screenshot "$E2E_WORK/view.png"
grey_span() { # $1: crop geometry; prints the first and last grey position along it
  "$CONVERT" "$E2E_WORK/view.png" -crop "$1" +repage -depth 8 txt:- |
    awk -F'[,: ]+' -v axis="$2" '!/^#/ && /#808080/ { p = axis == "x" ? $1 : $2; if (first == "") first = p; last = p }
      END { print first, last }'
}
read -r gx0 gx1 < <(grey_span "1920x1+0+$((oy + 10))" x)
read -r gy0 gy1 < <(grey_span "1x1080+$((ox - 3))+0" y)
[[ -n "$gx0" && -n "$gy0" ]] || fail "the canvas area's surround not found"
cx=$(((gx0 + gx1 + 1) / 2 - ox))
cy=$(((gy0 + gy1 + 1) / 2 - oy))
echo "the view's middle at document ($cx, $cy)"
export_png "$E2E_WORK/before.png"

# Tools is the sixth menu; Select is its tenth entry, Rectangle the first of it.
focus "$wid"
key alt
for _ in 1 2 3 4 5; do key Right; done
key Down
for _ in 1 2 3 4 5 6 7 8 9; do key Down; done
key Right
key Return
sleep 0.3
# The 80 x 60 pixels [260, 340) x [170, 230).
drag $((ox + 260)) $((oy + 170)) $((ox + 339)) $((oy + 229))
key ctrl+x
key ctrl+v
for _ in 1 2 3 4 5 6 7; do key Right; done
key shift+Down
for _ in 1 2 3; do key Down; done
key Return
sleep 0.3
export_png "$E2E_WORK/after.png"

for name in before after; do
  "$CONVERT" "$E2E_WORK/$name.png" -depth 8 "RGBA:$E2E_WORK/$name.raw" || fail "cannot read $name.png"
done
python3 - "$E2E_WORK/before.raw" "$E2E_WORK/after.raw" "$cx" "$cy" <<'PY' || fail "the export is not the paste moved by (7, 13)"
import sys
w, h = 600, 400
before = open(sys.argv[1], "rb").read()
after = open(sys.argv[2], "rb").read()
assert len(before) == len(after) == w * h * 4, (len(before), len(after))
def px(data, x, y):
    i = (y * w + x) * 4
    return data[i:i + 4]
x0, y0, x1, y1 = 260, 170, 340, 230
painted = sum(1 for y in range(y0, y1) for x in range(x0, x1) if px(before, x, y)[3] != 0)
assert painted > 500, f"the rectangle holds only {painted} painted pixels"

def mismatches(dx, dy, step=1):
    bad = []
    for y in range(0, h, step):
        for x in range(0, w, step):
            want = bytes(4) if x0 <= x < x1 and y0 <= y < y1 else px(before, x, y)
            if x0 + dx <= x < x1 + dx and y0 + dy <= y < y1 + dy:
                # The moved pixels lie over what is there: opaque ones cover
                # it, transparent ones leave it, the edges' blend.
                moved = px(before, x - dx, y - dy)
                if moved[3] == 255:
                    want = moved
                elif moved[3] != 0:
                    continue
            if px(after, x, y) != want:
                bad.append((x, y))
    return bad

# The paste landed centred on the view's middle (measured on the screen to
# a pixel), then went 7 right and 13 down.
cx, cy = int(sys.argv[3]), int(sys.argv[4])
landed = (cx - 40 - x0, cy - 30 - y0)
found = [(dx, dy) for dy in range(landed[1] - 2 + 13, landed[1] + 3 + 13)
         for dx in range(landed[0] - 2 + 7, landed[0] + 3 + 7) if not mismatches(dx, dy, 3)]
if not found:
    bad = mismatches(landed[0] + 7, landed[1] + 13)
    print(f"{len(bad)} pixels differ, the first at {bad[0]}", file=sys.stderr)
    sys.exit(1)
dx, dy = found[0]
bad = mismatches(dx, dy)
if bad:
    print(f"moved by ({dx}, {dy}) from the cut: {len(bad)} pixels differ, the first at {bad[0]}", file=sys.stderr)
    sys.exit(1)
print(f"moved by ({dx}, {dy}) from the cut, the view's middle giving ({landed[0]}, {landed[1]}) before the arrows")
PY
echo "ok"
