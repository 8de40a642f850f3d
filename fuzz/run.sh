#!/usr/bin/env bash
# Builds the fuzzers and runs each for a bounded time from a seed corpus.
#   fuzz/run.sh [seconds per fuzzer, default 60]
# The corpus grows in build-fuzz/fuzz-work/corpus/<fuzzer>; crashes land in
# build-fuzz/fuzz-work/artifacts/.
set -euo pipefail
seconds="${1:-60}"
cd "$(dirname "$0")/.."

cmake --preset fuzz >/dev/null
targets=(fuzz_bmp fuzz_tga fuzz_picture fuzz_ora fuzz_seeds fuzz_ora_seeds)
if [ -f src/platform/settings_file.cpp ]; then targets+=(fuzz_settings_file); fi
cmake --build build-fuzz -j4 --target "${targets[@]}"

work=build-fuzz/fuzz-work
rm -rf "$work/seeds"
mkdir -p "$work/artifacts"
build-fuzz/fuzz/fuzz_seeds "$work/seeds"
build-fuzz/fuzz/fuzz_ora_seeds "$work/seeds/ora"

# More kinds of picture when ImageMagick is at hand (palette, grey and 16-bit
# PNG, interlaced PNG, RLE bitmaps and TGA, compressed TIFF).
if [ -x /usr/bin/convert ]; then
  im=/usr/bin/convert
  s="$work/seeds/picture"
  "$im" -size 13x7 gradient:red-blue -type Palette "png8:$s/im_palette.png" 2>/dev/null || true
  "$im" -size 13x7 gradient: -depth 16 "$s/im_grey16.png" 2>/dev/null || true
  "$im" -size 13x7 gradient:red-blue -alpha set -channel A -evaluate set 50% -interlace PNG "$s/im_interlaced.png" 2>/dev/null || true
  "$im" -size 13x7 gradient:red-blue -type Palette -compress RLE "bmp3:$s/im_rle8.bmp" 2>/dev/null || true
  "$im" -size 13x7 gradient:red-blue -compress RLE "$s/im_rle.tga" 2>/dev/null || true
  "$im" -size 13x7 gradient:red-blue -compress zip "$s/im_zip.tif" 2>/dev/null || true
  "$im" -size 13x7 gradient:red-blue -colorspace CMYK "$s/im_cmyk.jpg" 2>/dev/null || true
fi

status=0
for t in "${targets[@]}"; do
  case "$t" in fuzz_seeds | fuzz_ora_seeds) continue ;; esac
  name="${t#fuzz_}"
  corpus="$work/corpus/$name"
  mkdir -p "$corpus"
  echo "== $name: ${seconds}s"
  if ! "build-fuzz/fuzz/$t" "$corpus" "$work/seeds/$name" -max_total_time="$seconds" -timeout=10 \
      -rss_limit_mb=4096 -max_len=65536 -print_final_stats=1 -artifact_prefix="$work/artifacts/$name-" \
      2> "$work/$name.log"; then
    echo "!! $name found a problem: see $work/$name.log and $work/artifacts/"
    status=1
  fi
  grep -E "stat::number_of_executed_units|cov:|corp:" "$work/$name.log" | tail -2 || true
done
exit $status
