# What killed writes left in the program's own folders (the data folder it
# keeps its settings in, its state folder) is gone once the window shows; a
# running writer's temporary stays.
source "$(dirname "$0")/lib.sh"

true &
dead=$!
wait "$dead"
state="$XDG_STATE_HOME/colvaro"
mkdir -p "$state"
# Names the program writes, and one it will not write again.
stale=("$E2E_WORK/.options.ini.$dead.a1B2c3" "$E2E_WORK/.old.ini.$dead.Qq00zz" "$state/.recovery.ora.$dead.x9Y8z7")
live="$E2E_WORK/.colvaro.ini.$$.a1B2c3"
for f in "${stale[@]}" "$live"; do printf 'partial' > "$f"; done

start_untitled
for f in "${stale[@]}"; do [[ ! -e "$f" ]] || fail "left at start: $f"; done
[[ -e "$live" ]] || fail "a running writer's temporary was removed"
key Escape
code=$(wait_exit 10) || fail "Esc did not end the program"
[[ "$code" == 0 ]] || fail "exit code $code"
echo "ok"
