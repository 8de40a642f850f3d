# A painting with unsaved changes is copied to the state folder; after a kill
# the next start offers it back and restores it; a clean quit removes the
# copy, and the start after that offers nothing.
source "$(dirname "$0")/lib.sh"

set_option brush size 40
set_option brush mix_ok 0
set_option brush transparence 255
set_option brush tool 1
printf '[colvaro]\r\nrecovery_seconds = 1\r\n' > "$E2E_WORK/colvaro.ini"
copy="$XDG_STATE_HOME/colvaro/recovery.ora"

start_program
wid=$(wait_window 'Colvaro 0\.156 - \[Untitled\]' 15) || fail "no main window"
focus "$wid"
origin=$(find_canvas 500 10) || fail "canvas not found on the screen"
read -r ox oy <<<"$origin"
drag $((ox + 300)) $((oy + 300)) $((ox + 600)) $((oy + 300)) 30
screen_dark_at $((ox + 450)) $((oy + 300)) 5 || fail "no paint on the screen"
wait_file "$copy" 15 || fail "no recovery copy written"
sleep 2.5  # a copy taken after the whole stroke
kill -KILL "$E2E_PID"
wait "$E2E_PID" 2>/dev/null || true
E2E_PID=""
[[ -s "$copy" ]] || fail "the kill took the recovery copy with it"

start_program
box=$(wait_window '^Colvaro$' 15) || fail "the recovery was not offered after the kill"
focus "$box"
key Return
wid=$(wait_window 'Colvaro 0\.156 - \[Untitled\]' 10) || fail "no main window after the restore"
focus "$wid"
origin=$(find_canvas 500 10) || fail "canvas not found after the restore"
read -r ox oy <<<"$origin"
screen_dark_at $((ox + 450)) $((oy + 300)) 5 || fail "the restored painting does not show the stroke"

# The restored changes are unsaved: Esc asks, Oui quits.
key Escape
box=$(wait_window '^Colvaro$' 10) || fail "quitting did not ask about the unsaved changes"
focus "$box"
key Return
code=$(wait_exit 10) || fail "the program did not end"
[[ "$code" == 0 ]] || fail "exit code $code"
[[ ! -e "$copy" ]] || fail "a clean quit left the recovery copy"

start_program
wid=$(wait_window 'Colvaro 0\.156 - \[Untitled\]' 15) || fail "no main window at the third start"
sleep 1
if xdotool search --onlyvisible --name '^Colvaro$' >/dev/null 2>&1; then fail "a recovery was offered after a clean quit"; fi
focus "$wid"
key Escape
code=$(wait_exit 10) || fail "Esc did not end the program"
[[ "$code" == 0 ]] || fail "exit code $code"
echo "ok"
