# Two layers added through the Layers menu, then File > Save: the .cvd file
# describes three layers and the title shows its name.
source "$(dirname "$0")/lib.sh"

start_untitled
sleep 0.3
for _ in 1 2; do
  # Layers is the fifth menu; its first entry adds a layer.
  key alt
  key Right Right Right Right
  key Down
  key Return
  sleep 0.2
done

# File > Save (the sixth entry of the File menu).
key alt
key Down
for _ in 1 2 3 4 5; do key Down; done
key Return
wait_window '^(Sauvegarder|Save)$' 10 >/dev/null || fail "no save chooser"
sleep 0.5
xdotool type --delay 15 "$E2E_WORK/painting"
key Return
wait_file "$E2E_WORK/painting.cvd" 10 || fail "no painting.cvd written"
tr -d '\r' < "$E2E_WORK/painting.cvd" > "$E2E_WORK/painting.txt"
grep -qx "Nb_layer = 3" "$E2E_WORK/painting.txt" || fail "the file does not count three layers: $(head -5 "$E2E_WORK/painting.txt")"
for n in 1 2 3; do grep -qx "\[Layer$n\]" "$E2E_WORK/painting.txt" || fail "no block [Layer$n]"; done
grep -q $'\r$' "$E2E_WORK/painting.cvd" || fail "the lines do not end with CR LF"
wait_window 'Colvaro 0\.156 - \[painting\.cvd\]' 5 >/dev/null || fail "the title does not name the document"

focus "$wid"
key Escape
code=$(wait_exit 10) || fail "Esc did not end the program"
[[ "$code" == 0 ]] || fail "exit code $code"
echo "ok"
