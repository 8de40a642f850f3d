#!/usr/bin/env bash
# Two builds of the program measured case by case in one run, turn about, so
# that both meet the same load on a shared machine. Run as
#   bash bench/real/compare_rates.sh BEFORE_COLVARO AFTER_COLVARO DATA DRIVER
# with the cases of real_rates.sh (RATES ZOOMS LAYERS RANDOM_SIZE BRUSHES PATHS
# REPEAT); prints real_rates.sh's table with the build in the first column.
set -uo pipefail
before=$1 after=$2 data=$3 driver=$4
here=$(dirname "$0")
read -ra rates <<<"${RATES:-250 1000}"
read -ra zooms <<<"${ZOOMS:-50 100 400}"
read -ra layer_counts <<<"${LAYERS:-1 5}"
read -ra randoms <<<"${RANDOM_SIZE:-0 1}"
read -ra brushes <<<"${BRUSHES:-300}"
read -ra paths <<<"${PATHS:-path}"
header=0
for rate in "${rates[@]}"; do for zoom in "${zooms[@]}"; do for layers in "${layer_counts[@]}"; do
  for rnd in "${randoms[@]}"; do for brush in "${brushes[@]}"; do for path in "${paths[@]}"; do
    for build in before after; do
      colvaro=$before
      [[ $build == after ]] && colvaro=$after
      out=$(RATES=$rate ZOOMS=$zoom LAYERS=$layers RANDOM_SIZE=$rnd BRUSHES=$brush PATHS=$path \
        bash "$here/real_rates.sh" "$colvaro" "$data" "$driver")
      if ((!header)); then
        printf "%-6s %s\n" build "$(head -n 1 <<<"$out")"
        header=1
      fi
      printf "%-6s %s\n" "$build" "$(tail -n 1 <<<"$out")"
    done
  done; done; done
done; done; done
