#!/usr/bin/env bash
# The built program in a real X window at real mouse rates: for every case,
# pointer moves sent at an exact rate (colvaro_pointer_driver), one dab a
# move, and the program's own figures (COLVARO_STATS). Prints a table: per
# case, the median and the range over the repeats of the main thread's time
# per painted dab over the time inside the dab (PaintDab), the main thread's
# microseconds per painted dab, and the fraction of the moves sent that were
# painted. Run as
#   bash bench/real/real_rates.sh build/colvaro data build/bench/colvaro_pointer_driver
# The cases are every combination of these (defaults in brackets):
#   RATES [250 1000] ZOOMS [50 100 400] LAYERS [1 5 100] RANDOM_SIZE [0 1]
#   BRUSHES [300 1000] PATHS [path random] REPEAT [3]
set -uo pipefail
colvaro=$1 data=$2 driver=$3
here=$(dirname "$0")
read -ra rates <<<"${RATES:-250 1000}"
read -ra zooms <<<"${ZOOMS:-50 100 400}"
read -ra layer_counts <<<"${LAYERS:-1 5 100}"
read -ra randoms <<<"${RANDOM_SIZE:-0 1}"
read -ra brushes <<<"${BRUSHES:-300 1000}"
read -ra paths <<<"${PATHS:-path random}"
repeat=${REPEAT:-3}

# median and range of the numbers on stdin
stats() { sort -g | awk '{ v[NR] = $1 } END { if (NR == 0) { print "- - -"; exit }
  m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2; printf "%.2f %.2f-%.2f", m, v[1], v[NR] }'; }

printf "%-5s %-4s %-6s %-4s %-5s %-6s | %-17s | %-22s | %s\n" rate zoom layers rand brush path \
  "main/dab med min-max" "main us/dab med min-max" "painted med min-max"
for rate in "${rates[@]}"; do for zoom in "${zooms[@]}"; do for layers in "${layer_counts[@]}"; do
  for rnd in "${randoms[@]}"; do for brush in "${brushes[@]}"; do for path in "${paths[@]}"; do
    rows=()
    for ((k = 0; k < repeat; k++)); do
      row=$(bash "$here/real_case.sh" "$colvaro" "$data" "$driver" "$rate" "$zoom" "$layers" "$rnd" "$brush" "$path" 2>/dev/null | tail -1)
      [[ -n "$row" ]] && rows+=("$row")
    done
    # fields: rate zoom layers random brush path sent moves dabs main_us dab_us main/dab painted
    ratio=$(printf "%s\n" "${rows[@]}" | awk 'NF == 13 { print $12 }' | stats)
    per=$(printf "%s\n" "${rows[@]}" | awk 'NF == 13 && $9 > 0 { print $10 / $9 }' | stats)
    painted=$(printf "%s\n" "${rows[@]}" | awk 'NF == 13 { print $13 }' | stats)
    read -r rm rr <<<"$ratio"
    read -r pm pr <<<"$per"
    read -r fm fr <<<"$painted"
    printf "%-5s %-4s %-6s %-4s %-5s %-6s | %5s %-11s | %7s %-14s | %5s %s\n" "$rate" "$zoom" "$layers" "$rnd" "$brush" "$path" \
      "$rm" "$rr" "$pm" "$pr" "$fm" "$fr"
  done; done; done
done; done; done
