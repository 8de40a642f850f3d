# A menu opened from the menu bar and closed with Esc: the next Esc quits at
# once (the menu bar keeps no keyboard mode that would take it).
source "$(dirname "$0")/lib.sh"

start_untitled
sleep 0.3
key alt
key Down # the File menu opens
sleep 0.3
key Escape # and closes
sleep 0.5
focus "$wid"
key Escape
code=$(wait_exit 10) || fail "the first Esc after the menu was closed did not quit"
[[ "$code" == 0 ]] || fail "exit code $code"
echo "ok"
