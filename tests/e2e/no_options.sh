# Started in a data folder whose options.ini is missing, the program says it
# can neither read nor write its settings, runs with its start values, says
# again at the end that it cannot write them, and creates no options.ini,
# there or anywhere else.
source "$(dirname "$0")/lib.sh"

# Waits for an error box that is not one of those already closed, and closes it.
closed=" "
close_new_error_box() {
  local end=$((SECONDS + 15)) box=""
  while ((SECONDS < end)) && [[ -z "$box" ]]; do
    for id in $(xdotool search --onlyvisible --name '^(Erreur|Error)$' 2>/dev/null || true); do
      [[ "$closed" == *" $id "* ]] || box=$id
    done
    [[ -n "$box" ]] || sleep 0.05
  done
  [[ -n "$box" ]] || fail "no error box $1"
  for _ in 1 2 3; do
    focus "$box"
    key Return
    xdotool search --onlyvisible --name '^(Erreur|Error)$' 2>/dev/null | grep -qx "$box" || break
    sleep 1
  done
  closed+="$box "
}

rm "$E2E_WORK/options.ini"
start_program
close_new_error_box "for the settings that cannot be read"
close_new_error_box "for the settings that cannot be written"
wid=$(wait_window 'Colvaro 0\.156 - \[Untitled\]' 15) || fail "no main window"
sleep 0.5
if xdotool search --onlyvisible --name '^(Erreur|Error)$' >/dev/null 2>&1; then fail "a third error box at start"; fi
focus "$wid"
key Escape
close_new_error_box "at the end for the settings that cannot be written"
code=$(wait_exit 10) || fail "the program did not end"
[[ "$code" == 0 ]] || fail "exit code $code"
[[ ! -e "$E2E_WORK/options.ini" ]] || fail "options.ini was created in the data folder"
[[ -z "$(find "$E2E_WORK/xdg" -name options.ini 2>/dev/null)" ]] || fail "options.ini was created in the user's folder"
echo "ok"
