# An OpenRaster file written by hand as another program writes groups: nested
# <stack>s, every one holding outlines hidden itself or inside a hidden one,
# and offset layers. Opened in the real window and exported: only the
# background shows, every pixel of it.
source "$(dirname "$0")/lib.sh"

W=400 H=300
ora="$E2E_WORK/other"
mkdir -p "$ora/data"
"$CONVERT" -size ${W}x${H} "xc:rgb(200,180,120)" "PNG32:$ora/data/background.png"
line() { "$CONVERT" -size "$1" xc:none -stroke black -strokewidth 6 -draw "line $2" "PNG32:$ora/data/$3.png"; }
line ${W}x${H} "10,10 390,290" lines1
line ${W}x${H} "10,290 390,10" lines2
line 200x100 "0,50 199,50" lines3
line 150x150 "0,0 149,149" lines4
cp "$ora/data/background.png" "$ora/mergedimage.png"
printf 'image/openraster' >"$ora/mimetype"
cat >"$ora/stack.xml" <<XML
<?xml version='1.0' encoding='UTF-8'?>
<image xres="72" yres="72" w="$W" h="$H" version="0.0.1">
 <stack>
  <stack name="Sketch" visibility="visible" opacity="1" composite-op="svg:src-over" isolation="isolate" x="0" y="0">
   <stack name="Lines" visibility="hidden" opacity="1" composite-op="svg:src-over" isolation="isolate" x="0" y="0">
    <layer name="Lines 1" src="data/lines1.png" visibility="visible" opacity="1" composite-op="svg:src-over" x="0" y="0"/>
    <stack name="Deeper" visibility="visible" opacity="0.8" composite-op="svg:multiply" isolation="isolate" x="0" y="0">
     <layer name="Lines 3" src="data/lines3.png" visibility="visible" opacity="1" composite-op="svg:src-over" x="120" y="40"/>
    </stack>
   </stack>
  </stack>
  <stack name="Outlines" visibility="hidden" opacity="0.5" composite-op="svg:src-over" isolation="isolate" x="0" y="0">
   <stack name="Inside" visibility="visible" opacity="1" composite-op="svg:src-over" x="0" y="0">
    <layer name="Lines 2" src="data/lines2.png" visibility="visible" opacity="1" composite-op="svg:src-over" x="0" y="0"/>
   </stack>
   <layer name="Lines 4" src="data/lines4.png" visibility="visible" opacity="1" composite-op="svg:src-over" x="30" y="60"/>
  </stack>
  <layer name="Background" src="data/background.png" visibility="visible" opacity="1" composite-op="svg:src-over" x="0" y="0"/>
 </stack>
</image>
XML
(cd "$ora" && zip -q -X -0 ../other.ora mimetype && zip -q -X -r ../other.ora stack.xml mergedimage.png data) ||
  fail "the file could not be made"

start_program "$E2E_WORK/other.ora"
wid=$(wait_window 'Colvaro 0\.156 - \[other\.ora\]' 15) || fail "the file was not opened"
focus "$wid"
export_png "$E2E_WORK/shown.png"
[[ "$(identify -format %wx%h "$E2E_WORK/shown.png")" == "${W}x${H}" ]] || fail "the export is not ${W}x${H}"
diff=$(compare -channel RGBA -metric AE "$ora/data/background.png" "$E2E_WORK/shown.png" null: 2>&1 || true)
[[ "$diff" == 0 ]] || fail "$diff pixels other than the background's show"

focus "$wid"
key Escape
if wait_window '^Colvaro$' 5 >/dev/null; then key Return; fi
code=$(wait_exit 10) || fail "the program did not end"
[[ "$code" == 0 ]] || fail "exit code $code"
echo "ok"
