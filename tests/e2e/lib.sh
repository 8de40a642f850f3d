# Shared by the end-to-end scripts: each is run as
#   bash script.sh <path to the built colvaro> <path to data/>
# and re-runs itself under Xvfb. The program runs with the xcb platform in a
# temporary copy of data/. Every wait has a time limit.
set -euo pipefail

if [[ "${BASH_SOURCE[0]}" == "$0" ]]; then
  echo "lib.sh holds the helpers the end-to-end scripts source: nothing to run"
  exit 0
fi

E2E_COLVARO=$(realpath "$1")
E2E_DATA=$(realpath "$2")

# The X server tells the display number it took itself (-displayfd), so that
# scripts started at the same moment never race for the same free number.
if [[ -z "${E2E_IN_XVFB:-}" ]]; then
  export E2E_IN_XVFB=1
  e2e_display_file=$(mktemp "${TMPDIR:-/tmp}/colvaro_e2e_display.XXXXXX")
  # A script may ask for another screen (E2E_SCREEN, e.g. 1600x1000x24) before sourcing this.
  Xvfb -displayfd 3 -screen 0 "${E2E_SCREEN:-1920x1080x24}" -nolisten tcp 3>"$e2e_display_file" 2>/dev/null &
  e2e_xvfb=$!
  for _ in $(seq 200); do
    [[ -s "$e2e_display_file" ]] && break
    kill -0 "$e2e_xvfb" 2>/dev/null || break
    sleep 0.05
  done
  if [[ ! -s "$e2e_display_file" ]]; then
    echo "FAIL: Xvfb did not start" >&2
    kill "$e2e_xvfb" 2>/dev/null || true
    rm -f "$e2e_display_file"
    exit 1
  fi
  e2e_display=":$(tr -d '[:space:]' <"$e2e_display_file")"
  # The number is told as the server starts listening; under load the first
  # connections may still be refused a moment, so the script waits until one
  # is taken (a program that cannot connect gives up at once).
  for _ in $(seq 100); do
    xdpyinfo -display "$e2e_display" >/dev/null 2>&1 && break
    sleep 0.05
  done
  e2e_status=0
  DISPLAY="$e2e_display" timeout 110 bash "$0" "$@" || e2e_status=$?
  kill "$e2e_xvfb" 2>/dev/null || true
  wait "$e2e_xvfb" 2>/dev/null || true
  rm -f "$e2e_display_file"
  exit "$e2e_status"
fi

E2E_WORK=$(mktemp -d "${TMPDIR:-/tmp}/colvaro_e2e.XXXXXX")
cp -r "$E2E_DATA"/. "$E2E_WORK"/
E2E_PID=""
CONVERT=/usr/bin/convert
# The program's own folders in the user's home: inside the work folder.
export XDG_STATE_HOME="$E2E_WORK/xdg/state" XDG_CONFIG_HOME="$E2E_WORK/xdg/config"

e2e_cleanup() {
  if [[ -n "$E2E_PID" ]] && kill -0 "$E2E_PID" 2>/dev/null; then
    kill "$E2E_PID" 2>/dev/null || true
    # The program may still write its state on the way out: let it finish first.
    for _ in $(seq 50); do kill -0 "$E2E_PID" 2>/dev/null || break; sleep 0.1; done
  fi
  rm -rf "$E2E_WORK" 2>/dev/null || { sleep 1; rm -rf "$E2E_WORK" 2>/dev/null; } || true
}
trap e2e_cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  [[ -n "${E2E_KEEP:-}" ]] && cp -r "$E2E_WORK" "$E2E_KEEP"
  if [[ -f "$E2E_WORK/program.log" ]]; then sed 's/^/  program: /' "$E2E_WORK/program.log" >&2; fi
  exit 1
}

# Sets key = value in a group of the working copy's options.ini (CR LF lines).
set_option() {
  local group=$1 key=$2 value=$3 file="$E2E_WORK/options.ini"
  awk -v g="[$group]" -v k="$key" -v v="$value" '
    { sub(/\r$/, "") }
    /^\[/ { if (in_group && !done) { print k " = " v; done = 1 } in_group = ($0 == g) }
    in_group && $0 ~ "^" k "[ \t]*=" { if (!done) print k " = " v; done = 1; next }
    { print }
    END { if (in_group && !done) print k " = " v }
  ' "$file" | sed 's/$/\r/' > "$file.new"
  mv "$file.new" "$file"
}

# start_program [arguments of the program]: runs the program in the work
# folder (start_in FOLDER PROGRAM [arguments] elsewhere). E2E_PID is the
# program's own process; its exit status lands in a file that wait_exit reads
# (a command substitution cannot reliably wait for the script's children).
start_program() { start_in "$E2E_WORK" "$E2E_COLVARO" "$@"; }
start_in() {
  local folder=$1 program=$2
  shift 2
  rm -f "$E2E_WORK/.program_pid" "$E2E_WORK/.program_exit"
  (
    cd "$folder" || exit 1
    # A sanitizer build: the system libraries keep a few allocations to the end.
    ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0} QT_QPA_PLATFORM=xcb "$program" "$@" > "$E2E_WORK/program.log" 2>&1 &
    echo $! > "$E2E_WORK/.program_pid"
    local code=0
    wait $! || code=$?
    echo "$code" > "$E2E_WORK/.program_exit.new" && mv "$E2E_WORK/.program_exit.new" "$E2E_WORK/.program_exit"
  ) &
  local end=$((SECONDS + 10))
  until [[ -s "$E2E_WORK/.program_pid" ]]; do
    ((SECONDS < end)) || fail "the program could not be started"
    sleep 0.02
  done
  E2E_PID=$(cat "$E2E_WORK/.program_pid")
}

# Prints the id of the first visible window whose name matches the regular
# expression, waiting up to $2 seconds (default 10).
wait_window() {
  local regex=$1 limit=${2:-10} id
  local end=$((SECONDS + limit))
  while ((SECONDS < end)); do
    id=$(xdotool search --onlyvisible --name "$regex" 2>/dev/null | head -1 || true)
    if [[ -n "$id" ]]; then
      echo "$id"
      return 0
    fi
    sleep 0.05
  done
  return 1
}

# Waits until no visible window matches (up to $2 seconds).
wait_window_gone() {
  local regex=$1 limit=${2:-10}
  local end=$((SECONDS + limit))
  while ((SECONDS < end)); do
    if [[ -z "$(xdotool search --onlyvisible --name "$regex" 2>/dev/null || true)" ]]; then return 0; fi
    sleep 0.05
  done
  return 1
}

# Waits for the program to end (up to $1 seconds) and prints its exit code.
wait_exit() {
  local limit=${1:-10}
  local end=$((SECONDS + limit))
  while ((SECONDS < end)); do
    if [[ -s "$E2E_WORK/.program_exit" ]]; then
      cat "$E2E_WORK/.program_exit"
      return 0
    fi
    sleep 0.05
  done
  return 1
}

# Waits until a file exists and has stopped growing (up to $2 seconds).
wait_file() {
  local file=$1 limit=${2:-10} size=-1
  local end=$((SECONDS + limit))
  while ((SECONDS < end)); do
    if [[ -s "$file" ]]; then
      local now
      now=$(stat -c %s "$file")
      [[ "$now" == "$size" ]] && return 0
      size=$now
    fi
    sleep 0.1
  done
  return 1
}

focus() { xdotool windowfocus --sync "$1" 2>/dev/null || xdotool windowfocus "$1"; sleep 0.2; }
key() { xdotool key --clearmodifiers "$@"; sleep 0.15; }

# "r,g,b,a" of a pixel of a picture file (a is 255 where the file has no alpha).
pixel() {
  "$CONVERT" "$1" -format '%[fx:int(255*r+.5)],%[fx:int(255*g+.5)],%[fx:int(255*b+.5)],%[fx:int(255*a+.5)]' \
    -crop "1x1+$2+$3" +repage info:
  echo
}

screenshot() { import -window root "$1"; }

# True when colour $1 ("r,g,b" or "r,g,b,a") is within one level of $2 ("r,g,b")
# on each channel: a stroke's middle (alpha 254 or 255) as the screen shows it
# over the checkerboard.
near() {
  local r g b x y z rest
  IFS=, read -r r g b rest <<<"$1"
  IFS=, read -r x y z <<<"$2"
  ((r - x <= 1 && x - r <= 1 && g - y <= 1 && y - g <= 1 && b - z <= 1 && z - b <= 1))
}

# True when pixel() printed one of the checkerboard's greys: nothing painted there.
checker_pixel() { [[ "$1" == "255,255,255,255" || "$1" == "203,203,203,255" ]]; }

# Finds the canvas on a screenshot: the first pixel of the checkerboard's
# greys (white, 203) right of the grey (128,128,128) surround on row $2, then
# up that column to the canvas's top edge. Prints "x y" of the canvas's
# top-left corner on the screen.
canvas_origin() {
  local shot=$1 row=$2
  local x
  x=$("$CONVERT" "$shot" -crop "1920x1+0+$row" +repage -depth 8 txt:- |
    awk -F'[,: ]+' '!/^#/ { if ($0 ~ /#808080/) grey = 1; else if (grey && $0 ~ /#(FFFFFF|CBCBCB)/) { print $1; exit } }')
  [[ -n "$x" ]] || return 1
  local y
  y=$("$CONVERT" "$shot" -crop "1x$row+$((x + 5))+0" +repage -depth 8 txt:- |
    awk -F'[,: ]+' '!/^#/ { if ($0 ~ /#808080/) last = $2 } END { print last + 1 }')
  echo "$x $y"
}

# True when the screen pixel (x, y) turns dark within $3 seconds (the window
# may still be repainting).
screen_dark_at() {
  local x=$1 y=$2 limit=${3:-5} r g b a
  local end=$((SECONDS + limit))
  while ((SECONDS < end)); do
    screenshot "$E2E_WORK/screen.png"
    IFS=, read -r r g b a < <(pixel "$E2E_WORK/screen.png" "$x" "$y")
    ((r < 96 && g < 96 && b < 96)) && return 0
    sleep 0.2
  done
  return 1
}

# canvas_origin on fresh screenshots until the canvas shows (up to $2 seconds).
find_canvas() {
  local row=$1 limit=${2:-10} origin
  local end=$((SECONDS + limit))
  while ((SECONDS < end)); do
    screenshot "$E2E_WORK/screen.png"
    if origin=$(canvas_origin "$E2E_WORK/screen.png" "$row"); then
      echo "$origin"
      return 0
    fi
    sleep 0.2
  done
  return 1
}

# start_program, then waits for the untitled main window and focuses it:
# `wid` is its id.
start_untitled() {
  start_program "$@"
  wid=$(wait_window 'Colvaro 0\.156 - \[Untitled\]' 15) || fail "no main window"
  focus "$wid"
}

# find_canvas on each row given in turn (a picture smaller than the view is
# centred in it), up to 3 seconds each.
find_canvas_on_rows() {
  local row
  for row in "$@"; do find_canvas "$row" 3 && return 0; done
  return 1
}

# A drag with the left button from (x0, y0) to (x1, y1) in `steps` moves,
# about 40 a second as a hand moves a mouse (slow enough for a sanitizer build
# to take every move).
drag() {
  local x0=$1 y0=$2 x1=$3 y1=$4 steps=${5:-20}
  xdotool mousemove --sync "$x0" "$y0"
  sleep 0.1
  xdotool mousedown 1
  sleep 0.1
  for ((i = 1; i <= steps; i++)); do
    xdotool mousemove --sync $((x0 + (x1 - x0) * i / steps)) $((y0 + (y1 - y0) * i / steps))
    sleep 0.025
  done
  sleep 0.1
  xdotool mouseup 1
  sleep 0.3
}

# Options for strokes of one plain colour r g b (0..255 each), size $4
# (default 40): mixing at 100 % without viscosity, so every dab takes the
# front colour as it is, the brush fully opaque.
paint_in_colour() {
  set_option general Color_FG $(($1 + $2 * 256 + $3 * 65536))
  set_option brush size "${4:-40}"
  set_option brush mix_ok 1
  set_option brush mix 100
  set_option brush viscosity 0
  set_option brush transparence 255
  set_option brush tool 1
}

# File > Export > "Export the image as png" through the keyboard, to $1, from
# the main window $wid.
export_png() {
  focus "$wid"
  key alt
  key Down
  for _ in 1 2 3 4; do key Down; done
  key Right
  key Down
  key Return
  wait_window '^(Enregistrer|Export)$' 10 >/dev/null || fail "no export chooser"
  sleep 0.5
  xdotool type --delay 15 "$1"
  key Return
  wait_file "$1" 10 || fail "the export wrote no picture $1"
}
