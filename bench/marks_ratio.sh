#!/usr/bin/env bash
# What four marks cost batch, side by side: a CSV of ROWS random vehicles
# (default 200000, every value varied within the model's ranges) through
# `quorvel batch FILE` and `quorvel batch FILE --marks MARKS`, alternately,
# ROUNDS times each (default 11), with --jobs 1 and with the default jobs.
# Prints each pair's wall-clock times and their ratio, and the ratio of
# their CPU times (user + system), then the median ratios (goal: at most
# 1.3). The machine's other load shifts single times; a ratio of two runs
# made back to back shifts much less, and on a machine shared with other
# work the CPU times' ratio less again. A shared machine can still slow a
# whole run now and then, so a single pair's ratio may land anywhere from
# 0.9 to 1.7: read the medians, of many rounds.
#
# Usage: bench/marks_ratio.sh [QUORVEL] [ROWS] [ROUNDS] [EXTRA OPTIONS...]
# EXTRA OPTIONS go to the marked run alone (e.g. --units metric).
# Needs GNU time (Debian: time).
set -euo pipefail
cd "$(dirname "$0")/.."

quorvel=${1:-build/release/quorvel}
rows=${2:-200000}
rounds=${3:-11}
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

# Wall-clock and CPU seconds of a command.
seconds() {
  /usr/bin/time -f '%e %U %S' -o "$work/time" "$@" > /dev/null
  awk '{ print $1, $2 + $3 }' "$work/time"
}

for jobs in 1 default; do
  jobs_option=()
  [[ $jobs == default ]] || jobs_option=(--jobs "$jobs")
  : > "$work/ratios"
  for ((round = 1; round <= rounds; round++)); do
    read -r plain plain_cpu < <(seconds "$quorvel" batch "$work/vehicles.csv" \
      "${jobs_option[@]}")
    read -r marked marked_cpu < <(seconds "$quorvel" batch \
      "$work/vehicles.csv" "${jobs_option[@]}" --marks "$marks" "$@")
    awk -v p="$plain" -v m="$marked" -v pc="$plain_cpu" -v mc="$marked_cpu" \
      -v j="$jobs" 'BEGIN {
      printf "jobs %-7s plain %6.2f s  marks %6.2f s  ratio %.3f" \
        "  (CPU %6.2f s %6.2f s ratio %.3f)\n", j, p, m, m / p, pc, mc, mc / pc
      print m / p, mc / pc >> "'"$work/ratios"'"
    }'
  done
  awk -v j="$jobs" '{ wall[NR] = $1; cpu[NR] = $2 }
    function median(v, n,    i, k, t) {
      for (i = 2; i <= n; i++) {
        t = v[i]
        for (k = i - 1; k >= 1 && v[k] > t; k--) v[k + 1] = v[k]
        v[k + 1] = t
      }
      return n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
    }
    END {
      printf "jobs %-7s median ratio %.3f, of CPU times %.3f (goal <= 1.3)\n",
        j, median(wall, NR), median(cpu, NR)
    }' "$work/ratios"
done
