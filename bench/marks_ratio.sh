#!/usr/bin/env bash
# What four marks cost batch, side by side: a CSV of ROWS random vehicles
# (default 200000, every value varied within the model's ranges) through
# `quorvel batch FILE` and `quorvel batch FILE --marks MARKS`, alternately,
# ROUNDS times each (default 5), with --jobs 1 and with the default jobs.
# Prints each pair's wall-clock times and ratio, then the median ratio of
# each (goal: at most 1.3). The machine's other load shifts single times;
# a ratio of two runs made back to back shifts much less.
#
# Usage: bench/marks_ratio.sh [QUORVEL] [ROWS] [ROUNDS] [EXTRA OPTIONS...]
# EXTRA OPTIONS go to the marked run alone (e.g. --units metric).
# Needs GNU time (Debian: time).
set -euo pipefail
cd "$(dirname "$0")/.."

quorvel=${1:-build/release/quorvel}
rows=${2:-200000}
rounds=${3:-5}
shift $(($# < 3 ? $# : 3))
marks=0-100kmh,60ft,eighth,1000ft
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Random vehicles within the model's ranges (the dialogue's), the same ones
# on every run: quarter-mile shifts from 1 to one fewer than available.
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

seconds() {
  /usr/bin/time -f '%e' -o "$work/time" "$@" > /dev/null
  cat "$work/time"
}

for jobs in 1 default; do
  jobs_option=()
  [[ $jobs == default ]] || jobs_option=(--jobs "$jobs")
  : > "$work/ratios"
  for ((round = 1; round <= rounds; round++)); do
    plain=$(seconds "$quorvel" batch "$work/vehicles.csv" "${jobs_option[@]}")
    marked=$(seconds "$quorvel" batch "$work/vehicles.csv" \
      "${jobs_option[@]}" --marks "$marks" "$@")
    awk -v p="$plain" -v m="$marked" -v j="$jobs" 'BEGIN {
      printf "jobs %-7s plain %6.2f s  marks %6.2f s  ratio %.3f\n",
        j, p, m, m / p
    }'
    awk -v p="$plain" -v m="$marked" 'BEGIN { print m / p }' \
      >> "$work/ratios"
  done
  sort -g "$work/ratios" | awk -v j="$jobs" '{ r[NR] = $1 } END {
    printf "jobs %-7s median ratio %.3f (goal <= 1.3)\n", j,
      NR % 2 ? r[(NR + 1) / 2] : (r[NR / 2] + r[NR / 2 + 1]) / 2
  }'
done
