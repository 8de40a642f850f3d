# The window appears with its title; Esc ends the program with code 0 and the
# settings are written back at the end.
source "$(dirname "$0")/lib.sh"

start_program
wid=$(wait_window 'Colvaro 0\.156 - \[Untitled\]' 15) || fail "no main window titled 'Colvaro 0.156 - [Untitled]'"
sleep 0.5
before=$(stat -c %y "$E2E_WORK/options.ini")
grep -q "version = 0.156" "$E2E_WORK/options.ini" || fail "options.ini was not brought up to date at start"
sleep 1.1
focus "$wid"
key Escape
code=$(wait_exit 10) || fail "Esc did not end the program"
[[ "$code" == 0 ]] || fail "exit code $code"
after=$(stat -c %y "$E2E_WORK/options.ini")
[[ "$after" != "$before" ]] || fail "options.ini was not written at the end"
grep -q "version = 0.156" "$E2E_WORK/options.ini" || fail "options.ini lost its keys"
echo "ok"
