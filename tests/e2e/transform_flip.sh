# A painted stroke, a rectangle selected across it (Tools > Select >
# Rectangle), Ctrl+T, Edit > Flip Horizontal, Return: the export holds the
# rectangle's pixels mirrored across in their place, exactly, and nothing
# else changed.
source "$(dirname "$0")/lib.sh"

set_option general doc_w 600
set_option general doc_h 400
paint_in_colour 30 160 60 30

start_untitled
origin=$(find_canvas_on_rows 500 550 600 400) || fail "canvas not found on the screen"
read -r ox oy <<<"$origin"

drag $((ox + 150)) $((oy + 120)) $((ox + 450)) $((oy + 280))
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
key ctrl+t
sleep 0.2
# Edit is the second menu; Flip Horizontal is its last entry but one.
key alt
key Right
key Down
key Up
key Up
key Return
sleep 0.2
key Return
sleep 0.5
export_png "$E2E_WORK/after.png"

for name in before after; do
  "$CONVERT" "$E2E_WORK/$name.png" -depth 8 "RGBA:$E2E_WORK/$name.raw" || fail "cannot read $name.png"
done
python3 - "$E2E_WORK/before.raw" "$E2E_WORK/after.raw" <<'PY' || fail "the export is not the rectangle mirrored"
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
asymmetric = sum(1 for y in range(y0, y1) for x in range(x0, x1) if px(before, x, y) != px(before, x0 + x1 - 1 - x, y))
assert asymmetric > 100, "the rectangle is nearly symmetric: a mirror would not show"
bad = []
for y in range(h):
    for x in range(w):
        inside = x0 <= x < x1 and y0 <= y < y1
        want = px(before, x0 + x1 - 1 - x, y) if inside else px(before, x, y)
        if px(after, x, y) != want:
            bad.append((x, y))
if bad:
    print(f"{len(bad)} pixels differ, the first at {bad[0]}", file=sys.stderr)
    sys.exit(1)
print("the rectangle mirrored exactly, the rest as it was")
PY
echo "ok"
