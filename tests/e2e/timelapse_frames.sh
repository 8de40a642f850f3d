# Three strokes, the last one undone, then File > Export > Time-lapse as PNG
# frames at the painting's own size, leaving out undone work: the folder holds
# the frames the options ask for (2 seconds at 5 a second, nothing held), the
# last one is the PNG export pixel for pixel, the first shows less paint and
# no frame shows the undone stroke. Help > Check the Recording says the replay
# equals the painting (the status bar's texts are read from the log the
# program writes of them).
source "$(dirname "$0")/lib.sh"

set_option general doc_w 600
set_option general doc_h 400
paint_in_colour 30 60 200 30
printf '[colvaro]\r\ntimelapse_format = 3\r\ntimelapse_seconds = 2\r\ntimelapse_fps = 5\r\ntimelapse_width = 600\r\ntimelapse_height = 400\r\ntimelapse_hold = 0\r\ntimelapse_show_first = 0\r\ntimelapse_leave_out_undone = 1\r\n' \
  >"$E2E_WORK/colvaro.ini"
export COLVARO_STATUS_LOG="$E2E_WORK/status.log"

start_untitled
origin=$(find_canvas_on_rows 500 550 600 400) || fail "canvas not found on the screen"
read -r ox oy <<<"$origin"

# Three strokes across the top, the middle and the bottom; the bottom one undone.
drag $((ox + 60)) $((oy + 60)) $((ox + 540)) $((oy + 80))
drag $((ox + 60)) $((oy + 200)) $((ox + 540)) $((oy + 180))
drag $((ox + 80)) $((oy + 330)) $((ox + 520)) $((oy + 340))
focus "$wid"
key ctrl+z
sleep 0.3
export_png "$E2E_WORK/final.png"

# File > Export: its submenu opens on its first entry; Time-lapse is the fifth.
focus "$wid"
key alt
key Down
for _ in 1 2 3 4; do key Down; done
key Right
for _ in 1 2 3 4; do key Down; done
key Return
dialog=$(wait_window 'time-lapse|accélérée' 10) || fail "no time-lapse dialog"
sleep 0.5
# Its "Ok" button: 80 x 25 at (240, 210) in the dialog.
xdotool mousemove --window "$dialog" 280 222
sleep 0.1
xdotool click 1
wait_window '^(Name the folder for the frames|Nommer le dossier des images)$' 10 >/dev/null ||
  fail "no chooser for the frames' folder"
sleep 0.5
xdotool type --delay 15 "$E2E_WORK/frames"
key Return

# The export runs off the main thread; the status bar tells when it is done.
end=$((SECONDS + 40))
until grep -Eq '^3 (Exported|Export).*: frames' "$E2E_WORK/status.log" 2>/dev/null; do
  ((SECONDS < end)) || fail "the time-lapse did not finish: $(tail -3 "$E2E_WORK/status.log" 2>/dev/null)"
  sleep 0.2
done
count=$(find "$E2E_WORK/frames" -name 'frame_*.png' | wc -l)
((count == 10)) || fail "$count frames written, not 10"

for f in "$E2E_WORK/final.png" "$E2E_WORK"/frames/frame_*.png; do
  "$CONVERT" "$f" -depth 8 "RGBA:${f%.png}.raw" || fail "cannot read $f"
done
python3 - "$E2E_WORK/final.raw" "$E2E_WORK"/frames/frame_*.raw <<'PY' || fail "the frames are not the painting's replay"
import sys
w, h = 600, 400
final = open(sys.argv[1], "rb").read()
frames = [open(p, "rb").read() for p in sorted(sys.argv[2:])]
assert len(final) == w * h * 4, len(final)
for i, f in enumerate(frames):
    assert len(f) == len(final), (i + 1, len(f))
def painted(data, y0=0, y1=h):
    return sum(1 for i in range(y0 * w * 4 + 3, y1 * w * 4, 4) if data[i] != 0)
total = painted(final)
assert total > 20000, f"the export holds only {total} painted pixels"
if frames[-1] != final:
    bad = next(i for i in range(0, len(final), 4) if frames[-1][i:i + 4] != final[i:i + 4]) // 4
    sys.exit(f"the last frame differs from the export, first at ({bad % w}, {bad // w})")
first = painted(frames[0])
assert first < total, f"the first frame shows as much paint as the last ({first})"
# The undone stroke lay between rows 300 and 370: no frame shows paint there.
for i, f in enumerate(frames):
    assert painted(f, 300, 370) == 0, f"frame {i + 1} shows the undone stroke"
print(f"{len(frames)} frames, the first with {first} painted pixels, the last equal to the export ({total})")
PY

# Help, the last menu: its fifth entry.
focus "$wid"
key alt
key Left
key Down
for _ in 1 2 3 4; do key Down; done
key Return
end=$((SECONDS + 10))
until grep -Eq '^3 (The replay equals the painting|La relecture est égale)' "$E2E_WORK/status.log" 2>/dev/null; do
  ((SECONDS < end)) || fail "the check did not say the replay matched: $(tail -3 "$E2E_WORK/status.log")"
  sleep 0.2
done
grep -E '^3 (The replay equals|La relecture)' "$E2E_WORK/status.log" | tail -1
echo "ok"
