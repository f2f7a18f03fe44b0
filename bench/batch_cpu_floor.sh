#!/usr/bin/env bash
# What a row costs quorvel batch on one core, beside its two floors: a CSV
# of ROWS random vehicles within the model's ranges (default 1000000)
# through `quorvel batch --jobs 1`, through bench/cli_floor.c (reads the
# numbers with strtof, prints 23 a row with printf) and through
# bench/cli_hand_floor.c (reads and writes the digits by hand), alternately,
# ROUNDS times each (default 11). Prints each round's CPU seconds (user +
# system), then the medians as microseconds of CPU a row and quorvel's
# ratio to each floor (goal: at most 1.2 us a row). On a shared machine
# single runs scatter; the ratios of runs made side by side scatter less,
# so read the medians. A second build (BASE, e.g. main's) is measured in
# the same rounds when given.
#
# Usage: bench/batch_cpu_floor.sh [QUORVEL] [ROWS] [ROUNDS] [BASE]
# Needs cc and GNU time (Debian: gcc, time).
set -euo pipefail
cd "$(dirname "$0")/.."

quorvel=${1:-build/release/quorvel}
rows=${2:-1000000}
rounds=${3:-11}
base=${4:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Random vehicles within the model's ranges (the dialogue's), the same ones
# on every run, as bench/marks_ratio.sh draws them.
awk -v rows="$rows" 'BEGIN {
  srand(20261214)
  print "horsepower,drag_coefficient,weight_lb,grill_area_sqft," \
        "windshield_area_sqft,windshield_angle_deg,wheelspin_time_s," \
        "available_shifts,quarter_mile_shifts"
  for (i = 0; i < rows; i++) {
    available = 2 + int(rand() * 4)
    printf "%.1f,%.3f,%.0f,%.2f,%.2f,%.1f,%.2f,%d,%d\n",
      125 + rand() * 875, 0.2 + rand() * 0.2, 1500 + rand() * 3000,
      2 + rand() * 18, 2 + rand() * 18, 20 + rand() * 25, 1 + rand() * 2,
      available, 1 + int(rand() * (available - 1))
  }
}' > "$work/vehicles.csv"
cc -O2 -o "$work/printf_floor" bench/cli_floor.c
cc -O2 -o "$work/hand_floor" bench/cli_hand_floor.c

# CPU seconds (user + system) of a command.
cpu() {
  /usr/bin/time -f '%U %S' -o "$work/time" "$@" > /dev/null
  awk '{ print $1 + $2 }' "$work/time"
}

for ((round = 1; round <= rounds; round++)); do
  printf_s=$(cpu "$work/printf_floor" < "$work/vehicles.csv")
  hand_s=$(cpu "$work/hand_floor" < "$work/vehicles.csv")
  quorvel_s=$(cpu "$quorvel" batch --jobs 1 "$work/vehicles.csv")
  base_s=0
  [[ -z $base ]] || base_s=$(cpu "$base" batch --jobs 1 "$work/vehicles.csv")
  echo "round $round: printf floor $printf_s s, hand floor $hand_s s," \
    "quorvel $quorvel_s s${base:+, base $base_s s}"
  echo "$printf_s $hand_s $quorvel_s $base_s" >> "$work/rounds"
done

awk -v rows="$rows" -v base="$base" '
  { for (k = 1; k <= 4; k++) v[k, NR] = $k
    printf_r[NR] = $3 / $1; hand_r[NR] = $3 / $2
    if (base != "") base_r[NR] = $3 / $4 }
  function median(a, n,    i, k, t) {
    for (i = 2; i <= n; i++) {
      t = a[i]
      for (k = i - 1; k >= 1 && a[k] > t; k--) a[k + 1] = a[k]
      a[k + 1] = t
    }
    return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
  }
  function column(k,    i, a) {
    for (i = 1; i <= NR; i++) a[i] = v[k, i]
    return median(a, NR)
  }
  END {
    us = 1e6 / rows
    printf "median CPU a row: printf floor %.3f us, hand floor %.3f us," \
      " quorvel %.3f us (goal <= 1.2)", column(1) * us, column(2) * us,
      column(3) * us
    if (base != "") printf ", base %.3f us", column(4) * us
    printf "\nmedian ratios: quorvel / printf floor %.3f," \
      " quorvel / hand floor %.3f", median(printf_r, NR), median(hand_r, NR)
    if (base != "") printf ", quorvel / base %.3f", median(base_r, NR)
    printf "\n"
  }' "$work/rounds"
