# scripts/run builds the program and its run folder, nothing more, and starts
# the program from build/run. Run on a copy of the scripts with a cmake that
# records what it is asked and builds nothing, the built program standing in
# for what the build would give.
source "$(dirname "$0")/lib.sh"

tree="$E2E_WORK/tree"
mkdir -p "$tree/scripts" "$tree/build" "$E2E_WORK/bin"
cp "$E2E_DATA/../scripts/run" "$E2E_DATA/../scripts/deps.sh" "$tree/scripts/"
cp -r "$E2E_DATA" "$tree/build/run"
sed -i 's/^version = .*/version = 0.000\r/' "$tree/build/run/options.ini"
ln -s "$E2E_COLVARO" "$tree/build/colvaro"
cat > "$E2E_WORK/bin/cmake" <<'FAKE'
#!/usr/bin/env bash
echo "$*" >> "$CMAKE_LOG"
FAKE
chmod +x "$E2E_WORK/bin/cmake"
export CMAKE_LOG="$E2E_WORK/cmake.log"

start_in "$E2E_WORK" env PATH="$E2E_WORK/bin:$PATH" "$tree/scripts/run"
wid=$(wait_window 'Colvaro 0\.156 - \[Untitled\]' 20) || fail "scripts/run: no main window"
sleep 0.5
grep -q "version = 0.156" "$tree/build/run/options.ini" || fail "the program did not start in build/run"
focus "$wid"
key Escape
code=$(wait_exit 10) || fail "Esc did not end the program"
[[ "$code" == 0 ]] || fail "exit code $code"

grep -qx -- "--preset release" "$CMAKE_LOG" || fail "not configured with the release preset: $(cat "$CMAKE_LOG")"
build=$(grep -- "--build" "$CMAKE_LOG") || fail "nothing built: $(cat "$CMAKE_LOG")"
[[ "$build" == "--build --preset release --target colvaro run_folder" ]] ||
  fail "scripts/run builds more than the program and its run folder: cmake $build"
echo "ok"
