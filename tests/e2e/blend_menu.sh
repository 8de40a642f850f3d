# The blend-mode button opens its menu under the blend label, and the menu
# follows the window when the window is somewhere else on the screen.
# A screen tall enough for the whole menu (the operators follow the blend modes) below the label.
E2E_SCREEN=1920x1400x24
source "$(dirname "$0")/lib.sh"

start_untitled

# The pop-up menu's window: the program's visible window other than the main
# one (a menu has no name to search by). Waits up to 5 seconds.
popup_window() {
  local end=$((SECONDS + 5)) w
  while ((SECONDS < end)); do
    for w in $(xdotool search --onlyvisible --class '^colvaro$' 2>/dev/null || true); do
      if [[ "$w" != "$wid" ]]; then
        echo "$w"
        return 0
      fi
    done
    sleep 0.05
  done
  return 1
}

# Prints "x y" of the pop-up menu the blend button opens, then closes it.
# $1 $2: the button's place on the screen.
blend_menu_at() {
  xdotool mousemove --sync "$1" "$2"
  sleep 0.1
  xdotool click 1
  local menu X Y
  menu=$(popup_window) || return 1
  eval "$(xdotool getwindowgeometry --shell "$menu" | grep -E '^[XY]=')"
  echo "$X $Y"
  key Escape
  sleep 0.3
}

# The button (15 x 20) right of the blend label, near the top of the layer tab.
read -r x0 y0 < <(blend_menu_at 1849 400) || fail "no blend menu"
echo "menu at $x0,$y0 with the window at 0,0"
# Under the label: its left edge near the label's (x 1750), a little below it.
((x0 > 1730 && x0 < 1790 && y0 > 400 && y0 < 480)) || fail "the menu is not under the blend label: $x0,$y0"

# The window moved 300 to the left and 50 up: the menu moves with it.
xdotool windowmove "$wid" -300 -50
sleep 0.5
focus "$wid"
read -r x1 y1 < <(blend_menu_at $((1849 - 300)) $((400 - 50))) || fail "no blend menu after the move"
echo "menu at $x1,$y1 with the window at -300,-50"
((x1 == x0 - 300 && y1 == y0 - 50)) || fail "the menu did not follow the window: $x1,$y1 (expected $((x0 - 300)),$((y0 - 50)))"

focus "$wid"
key Escape
code=$(wait_exit 10) || fail "Esc did not end the program"
[[ "$code" == 0 ]] || fail "exit code $code"
echo "ok"
