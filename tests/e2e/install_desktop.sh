# The program as installed: `cmake --install` to a prefix and `cpack -G DEB`
# give a program that starts from any working folder without an error box,
# reads its data from beside its binary and keeps the user's settings in
# $XDG_CONFIG_HOME/colvaro (seeded from the shipped options.ini); the desktop
# entry validates, and the icon and the file types are installed with it.
source "$(dirname "$0")/lib.sh"

build=$(dirname "$E2E_COLVARO")
prefix="$E2E_WORK/prefix"
elsewhere="$E2E_WORK/elsewhere"
mkdir -p "$elsewhere"

cmake --install "$build" --prefix "$prefix" > "$E2E_WORK/install.log" 2>&1 || fail "cmake --install failed: $(tail -3 "$E2E_WORK/install.log")"
desktop-file-validate "$prefix/share/applications/colvaro.desktop" || fail "the desktop entry does not validate"
for size in 16 32 48 256; do
  [[ -s "$prefix/share/icons/hicolor/${size}x${size}/apps/colvaro.png" ]] || fail "no ${size}x${size} icon"
done
grep -q 'glob pattern="\*.ora"' "$prefix/share/mime/packages/colvaro.xml" || fail "no file type for .ora"
grep -q 'glob pattern="\*.cvd"' "$prefix/share/mime/packages/colvaro.xml" || fail "no file type for .cvd"
cmp -s "$prefix/share/colvaro/options.ini" "$E2E_DATA/options.ini" || fail "the shipped options.ini is not installed"
# What ships and nothing else: the repository's dot-files stay behind.
stray=$(find "$prefix" -name '.*' | head -3)
[[ -z "$stray" ]] || fail "installed files that do not ship: $stray"
(cd "$E2E_DATA" && find . -type f ! -name '.*' | sort) > "$E2E_WORK/shipped.txt"
(cd "$prefix/share/colvaro" && find . -type f | sort) > "$E2E_WORK/installed.txt"
diff "$E2E_WORK/shipped.txt" "$E2E_WORK/installed.txt" > "$E2E_WORK/data.diff" ||
  fail "the installed data differ from the shipped data: $(head -5 "$E2E_WORK/data.diff")"

# Starts `$1` in the folder with nothing of the program in it; the main window
# must come up and no error box with it; Esc ends it cleanly.
start_elsewhere() {
  start_in "$elsewhere" "$1"
  wid=$(wait_window 'Colvaro 0\.156 - \[Untitled\]' 15) || fail "$1: no main window"
  sleep 1
  if xdotool search --onlyvisible --name '^(Erreur|Error)$' >/dev/null 2>&1; then fail "$1: an error box at start"; fi
  focus "$wid"
  key Escape
  code=$(wait_exit 10) || fail "$1: Esc did not end the program"
  [[ "$code" == 0 ]] || fail "$1: exit code $code"
}

start_elsewhere "$prefix/bin/colvaro"
user="$XDG_CONFIG_HOME/colvaro"
[[ -s "$user/options.ini" ]] || fail "options.ini was not seeded in the user's folder"
grep -q "version = 0.156" "$user/options.ini" || fail "the user's options.ini was not written"
[[ -s "$user/colvaro.ini" ]] || fail "colvaro.ini is not in the user's folder"
cmp -s "$prefix/share/colvaro/options.ini" "$E2E_DATA/options.ini" || fail "the shipped options.ini was changed"
[[ ! -e "$elsewhere/options.ini" && ! -e "$elsewhere/colvaro.ini" ]] || fail "settings written to the working folder"

# The build tree's program from elsewhere finds the run folder beside it.
start_elsewhere "$E2E_COLVARO"

# The Debian package: the same files under /usr, with its library dependencies.
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$E2E_WORK/deb" > "$E2E_WORK/cpack.log" 2>&1 ||
  fail "cpack -G DEB failed: $(tail -5 "$E2E_WORK/cpack.log")"
deb=$(ls "$E2E_WORK"/deb/colvaro_*.deb 2>/dev/null | head -1)
[[ -n "$deb" ]] || fail "no .deb made"
dpkg-deb -f "$deb" Depends | grep -q libqt6widgets6 || fail "the package does not depend on Qt: $(dpkg-deb -f "$deb" Depends)"
dpkg-deb -x "$deb" "$E2E_WORK/root"
for f in usr/bin/colvaro usr/share/colvaro/options.ini usr/share/applications/colvaro.desktop \
  usr/share/icons/hicolor/48x48/apps/colvaro.png usr/share/mime/packages/colvaro.xml; do
  [[ -e "$E2E_WORK/root/$f" ]] || fail "the package lacks $f"
done
rm -rf "$user"
start_elsewhere "$E2E_WORK/root/usr/bin/colvaro"
[[ -s "$user/options.ini" ]] || fail "the packaged program did not seed options.ini"
echo "ok"
