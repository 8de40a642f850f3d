# Ten files on the command line: the first is tried (here it is missing, and
# says so), and one box names the nine that were not opened; the program then
# goes on with its untitled document.
source "$(dirname "$0")/lib.sh"

files=()
for i in 0 1 2 3 4 5 6 7 8 9; do files+=("$E2E_WORK/picture$i.ora"); done
start_program "${files[@]}"
box=$(wait_window '^(Erreur|Error)$' 15) || fail "the missing first file was not reported"
for _ in 1 2 3; do
  focus "$box"
  key Return
  wait_window_gone '^(Erreur|Error)$' 3 && break
done
box=$(wait_window '^Colvaro$' 10) || fail "no box names the files that were not opened"
for _ in 1 2 3; do
  focus "$box"
  key Return
  wait_window_gone '^Colvaro$' 3 && break
done
wid=$(wait_window 'Colvaro 0\.156 - \[Untitled\]' 10) || fail "no main window after the boxes"
sleep 0.5
if xdotool search --onlyvisible --name '^Colvaro$' >/dev/null 2>&1; then fail "more than one box for the files not opened"; fi
focus "$wid"
key Escape
code=$(wait_exit 10) || fail "Esc did not end the program"
[[ "$code" == 0 ]] || fail "exit code $code"
echo "ok"
