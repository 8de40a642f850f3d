#!/usr/bin/env bash
# Builds the fuzzers and runs every one built for a bounded time from a seed
# corpus, a few at a time (each on a core of its own).
#   fuzz/run.sh [seconds per fuzzer, default 60]
# Every program build-fuzz/fuzz/fuzz_NAME is a fuzzer of its own, except the
# seed writers: fuzz_seeds writes build-fuzz/fuzz-work/seeds/<fuzzer>/ for
# several fuzzers, fuzz_NAME_seeds writes the seeds of NAME. The corpus grows in
# build-fuzz/fuzz-work/corpus/<fuzzer>; crashes land in build-fuzz/fuzz-work/artifacts/.
set -euo pipefail
seconds="${1:-60}"
cd "$(dirname "$0")/.."

scripts/deps.sh fuzz
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "${CMAKE_BUILD_PARALLEL_LEVEL:-4}" --target fuzzers

work=build-fuzz/fuzz-work
rm -rf "$work/seeds"
mkdir -p "$work/artifacts" "$work/seeds"

fuzzers=()
for program in build-fuzz/fuzz/fuzz_*; do
  [ -f "$program" ] && [ -x "$program" ] || continue
  name="${program##*/fuzz_}"
  case "$name" in
    seeds) "$program" "$work/seeds" ;;
    *_seeds) "$program" "$work/seeds/${name%_seeds}" ;;
    *) fuzzers+=("$name") ;;
  esac
done

# More kinds of picture when ImageMagick is at hand (palette, grey and 16-bit
# PNG, interlaced PNG, RLE bitmaps and TGA, compressed TIFF).
if [ -x /usr/bin/convert ]; then
  im=/usr/bin/convert
  s="$work/seeds/picture"
  mkdir -p "$s"
  "$im" -size 13x7 gradient:red-blue -type Palette "png8:$s/im_palette.png" 2>/dev/null || true
  "$im" -size 13x7 gradient: -depth 16 "$s/im_grey16.png" 2>/dev/null || true
  "$im" -size 13x7 gradient:red-blue -alpha set -channel A -evaluate set 50% -interlace PNG "$s/im_interlaced.png" 2>/dev/null || true
  "$im" -size 13x7 gradient:red-blue -type Palette -compress RLE "bmp3:$s/im_rle8.bmp" 2>/dev/null || true
  "$im" -size 13x7 gradient:red-blue -compress RLE "$s/im_rle.tga" 2>/dev/null || true
  "$im" -size 13x7 gradient:red-blue -compress zip "$s/im_zip.tif" 2>/dev/null || true
  "$im" -size 13x7 gradient:red-blue -colorspace CMYK "$s/im_cmyk.jpg" 2>/dev/null || true
fi

# One fuzzer: its corpus, its seeds (when it has any), its log.
run_one() {
  local name=$1 corpus="$work/corpus/$1" seeds=()
  mkdir -p "$corpus"
  [ -d "$work/seeds/$name" ] && seeds=("$work/seeds/$name")
  "build-fuzz/fuzz/fuzz_$name" "$corpus" "${seeds[@]}" -max_total_time="$seconds" -timeout=10 \
    -rss_limit_mb=4096 -max_len=65536 -print_final_stats=1 -artifact_prefix="$work/artifacts/$name-" \
    > "$work/$name.log" 2>&1
}

# As many at once as there are cores (at most four, CI's number).
cores=$(nproc)
jobs=$((cores < 4 ? cores : 4))
echo "fuzzing ${fuzzers[*]}: ${seconds}s each, $jobs at a time"
declare -A pids=()
status=0
report() {
  local name=$1 code=$2
  if [ "$code" -eq 0 ]; then
    echo "== $name: $(grep -E "stat::number_of_executed_units" "$work/$name.log" | awk '{print $2}') runs," \
      "$(grep -oE "cov: [0-9]+" "$work/$name.log" | tail -1)"
  else
    echo "!! $name found a problem (exit $code): see $work/$name.log and $work/artifacts/"
    tail -40 "$work/$name.log"
    status=1
  fi
}
for name in "${fuzzers[@]}"; do
  while [ "${#pids[@]}" -ge "$jobs" ]; do
    wait -n || true
    for n in "${!pids[@]}"; do
      if ! kill -0 "${pids[$n]}" 2>/dev/null; then
        code=0
        wait "${pids[$n]}" || code=$?
        report "$n" "$code"
        unset "pids[$n]"
      fi
    done
  done
  run_one "$name" &
  pids[$name]=$!
done
for n in "${!pids[@]}"; do
  code=0
  wait "${pids[$n]}" || code=$?
  report "$n" "$code"
done
exit $status
