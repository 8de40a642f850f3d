# Started on a named pipe (nobody writes to it), the program says it cannot
# open it and goes on with the untitled document; File > Open of the pipe
# does the same; then it quits as usual.
source "$(dirname "$0")/lib.sh"

# Waits for the error box and closes it.
close_error_box() {
  local box
  box=$(wait_window '^(Erreur|Error)$' 15) || fail "no error box for the pipe $1 (the program waits on it?)"
  for _ in 1 2 3; do
    focus "$box"
    key Return
    wait_window_gone '^(Erreur|Error)$' 3 && break
  done
  wait_window_gone '^(Erreur|Error)$' 1 || fail "the error box does not close"
}

mkfifo "$E2E_WORK/p.ora"
start_program p.ora
close_error_box "on the command line"
wid=$(wait_window 'Colvaro 0\.156 - \[Untitled\]' 10) || fail "no untitled main window after the box"
focus "$wid"
key ctrl+o
wait_window '^(Ouvrir|Open)$' 10 >/dev/null || fail "no open chooser"
sleep 0.5
key ctrl+a
xdotool type --delay 15 "$E2E_WORK/p.ora"
key Return
close_error_box "chosen with File > Open"
wid=$(wait_window 'Colvaro 0\.156 - \[Untitled\]' 10) || fail "no untitled main window after the second box"
focus "$wid"
key Escape
code=$(wait_exit 10) || fail "Esc did not end the program"
[[ "$code" == 0 ]] || fail "exit code $code"
[[ -p "$E2E_WORK/p.ora" ]] || fail "the pipe was replaced"
echo "ok"
