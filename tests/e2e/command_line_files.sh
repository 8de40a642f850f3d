# Files on the command line that are missing: each is tried in turn and says
# so in a box of its own; the program then goes on with its untitled document.
source "$(dirname "$0")/lib.sh"

start_program "$E2E_WORK/picture0.ora" "$E2E_WORK/picture1.ora"
# Each box answered as it comes; two distinct boxes in all.
seen=()
end=$((SECONDS + 20))
while ((SECONDS < end)) && ((${#seen[@]} < 2)) || xdotool search --onlyvisible --name '^(Erreur|Error)$' >/dev/null 2>&1; do
  ((SECONDS < end)) || break
  box=$(xdotool search --onlyvisible --name '^(Erreur|Error)$' 2>/dev/null | head -1 || true)
  if [[ -z "$box" ]]; then
    sleep 0.2
    continue
  fi
  [[ " ${seen[*]} " == *" $box "* ]] || seen+=("$box")
  xdotool windowfocus --sync "$box" 2>/dev/null || true
  sleep 0.2
  key Return
  sleep 0.3
done
((${#seen[@]} == 2)) || fail "not one box for each missing file (${#seen[@]})"
wid=$(wait_window 'Colvaro 0\.156 - \[Untitled\]' 10) || fail "no main window after the boxes"
sleep 0.5
if xdotool search --onlyvisible --name '^(Erreur|Error|Colvaro)$' >/dev/null 2>&1; then fail "a box too many"; fi
focus "$wid"
key Escape
code=$(wait_exit 10) || fail "Esc did not end the program"
[[ "$code" == 0 ]] || fail "exit code $code"
echo "ok"
