# A painting with unsaved changes is copied to the state folder, and left
# alone it is not copied again; after a kill the next start offers it back and
# restores it; a clean quit removes the copy, and the start after that offers
# nothing.
source "$(dirname "$0")/lib.sh"

paint_in_colour 0 0 0
printf '[colvaro]\r\nrecovery_seconds = 10\r\n' > "$E2E_WORK/colvaro.ini"
# The program's own copy: recovery-<pid>-<start>-<document>.ora.
own_copy() { compgen -G "$XDG_STATE_HOME/colvaro/recovery-*.ora" | head -1; }
copy=""

start_untitled
origin=$(find_canvas 500 10) || fail "canvas not found on the screen"
read -r ox oy <<<"$origin"
drag $((ox + 300)) $((oy + 300)) $((ox + 600)) $((oy + 300)) 30
screen_dark_at $((ox + 450)) $((oy + 300)) 5 || fail "no paint on the screen"
# Copies are made while the painting changes (one taken during the stroke is
# followed by one of the whole stroke) and then no more: wait until the copy
# has stayed as it is for well over an interval.
end=$((SECONDS + 50))
until copy=$(own_copy) && [[ -s "$copy" ]]; do
  ((SECONDS < end)) || fail "no recovery copy written after the stroke"
  sleep 0.2
done
while :; do
  touch "$E2E_WORK/mark"
  sleep 11
  [[ "$copy" -nt "$E2E_WORK/mark" ]] || break
  ((SECONDS < end)) || fail "the recovery copy is written again and again while nothing changes"
done
kill -KILL "$E2E_PID"
wait_exit 10 >/dev/null || fail "the killed program did not end"
[[ -s "$copy" ]] || fail "the kill took the recovery copy with it"

start_program
# The main window is named "Colvaro" for a moment before it takes its title:
# the box is looked for once the title is there.
wait_window 'Colvaro 0\.156 - \[Untitled\]' 15 >/dev/null || fail "no main window after the kill"
box=$(wait_window '^Colvaro$' 15) || fail "the recovery was not offered after the kill"
# "Oui" is the default button; under load a key may come before the box takes it.
for _ in 1 2 3; do
  focus "$box"
  key Return
  wait_window_gone '^Colvaro$' 3 && break
done
wid=$(wait_window 'Colvaro 0\.156 - \[Untitled\]' 10) || fail "no main window after the restore"
focus "$wid"
origin=$(find_canvas 500 10) || fail "canvas not found after the restore"
read -r ox oy <<<"$origin"
screen_dark_at $((ox + 450)) $((oy + 300)) 5 || fail "the restored painting does not show the stroke"

# The restored changes are unsaved: Esc asks, Oui quits.
key Escape
box=$(wait_window '^Colvaro$' 10) || fail "quitting did not ask about the unsaved changes"
for _ in 1 2 3; do
  focus "$box"
  key Return
  wait_window_gone '^Colvaro$' 3 && break
done
code=$(wait_exit 10) || fail "the program did not end"
[[ "$code" == 0 ]] || fail "exit code $code"
[[ ! -e "$copy" ]] || fail "a clean quit left the recovery copy"
[[ -z "$(own_copy)" ]] || fail "a clean quit left a recovery copy: $(own_copy)"

start_program
wid=$(wait_window 'Colvaro 0\.156 - \[Untitled\]' 15) || fail "no main window at the third start"
sleep 1
if xdotool search --onlyvisible --name '^Colvaro$' >/dev/null 2>&1; then fail "a recovery was offered after a clean quit"; fi
focus "$wid"
key Escape
code=$(wait_exit 10) || fail "Esc did not end the program"
[[ "$code" == 0 ]] || fail "exit code $code"
echo "ok"
