#!/usr/bin/env bash
# quorvel batch against its floor, side by side: a CSV of ROWS accepted
# vehicles (default 1000000) through `quorvel batch` (default --jobs) and
# through bench/cli_floor.c, which only reads and prints numbers. Prints the
# wall-clock times, their ratio (goal: at most 0.5) and quorvel's rows per
# second; then quorvel's peak memory on a stream of PEAK_ROWS rows (default
# 10000000) piped in, which stays bounded whatever the input size.
#
# Usage: bench/cli_floor.sh [QUORVEL] [ROWS] [PEAK_ROWS]
# Needs cc and GNU time (Debian: gcc, time).
set -euo pipefail
cd "$(dirname "$0")/.."

quorvel=${1:-build/release/quorvel}
rows=${2:-1000000}
peak_rows=${3:-10000000}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Accepted vehicles on a fixed grid of every parameter, all shift pairs that
# fit.
vehicles() {
  awk -v rows="$1" 'BEGIN {
    print "horsepower,drag_coefficient,weight_lb,grill_area_sqft," \
          "windshield_area_sqft,windshield_angle_deg,wheelspin_time_s," \
          "available_shifts,quarter_mile_shifts"
    for (i = 0; i < rows; i++) {
      available = 2 + i % 4
      printf "%d,%.2f,%d,%.2f,%.2f,%.1f,%.2f,%d,%d\n",
        125 + i % 876, 0.2 + (i % 21) / 100, 1500 + (i * 7) % 3001,
        2 + (i % 181) / 10, 2 + (i % 177) / 10, 20 + (i % 251) / 10,
        1 + (i % 201) / 100, available, 1 + i % (available - 1)
    }
  }'
}

cc -O2 -o "$work/floor" bench/cli_floor.c
vehicles "$rows" > "$work/vehicles.csv"

# Wall-clock seconds and peak resident kilobytes of a command.
measure() {
  /usr/bin/time -f '%e %M' -o "$work/time" "$@" > /dev/null
  cat "$work/time"
}

read -r floor_s floor_kb < <(measure "$work/floor" < "$work/vehicles.csv")
read -r quorvel_s quorvel_kb < <(measure "$quorvel" batch "$work/vehicles.csv")
echo "rows:            $rows"
echo "floor:           ${floor_s} s"
echo "quorvel batch:   ${quorvel_s} s (peak ${quorvel_kb} kB)"
awk -v q="$quorvel_s" -v f="$floor_s" -v r="$rows" 'BEGIN {
  printf "ratio:           %.3f (goal <= 0.5)\n", q / f
  printf "rows per second: %.0f\n", r / q
}'

if ((peak_rows > 0)); then
  vehicles "$peak_rows" |
    /usr/bin/time -f '%e %M' -o "$work/peak" "$quorvel" batch > /dev/null
  read -r peak_s peak_kb < "$work/peak"
  echo "peak memory:     ${peak_kb} kB for $peak_rows rows (${peak_s} s)"
fi
