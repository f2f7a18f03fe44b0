#!/usr/bin/env bash
# quorvel serve against its floor, side by side in one run: POST
# /api/estimate over keep-alive connections on loopback with wrk, to quorvel
# and to bench/serve_floor.c, an evhttp server answering every request with
# the same bytes (quorvel's answer to the request, taken from the command
# line). At 1, 32 and 256 connections, ROUNDS rounds of SECONDS each,
# quorvel and floor alternated; for each, the medians of the requests per
# second, the CPU time per request (the server's utime + stime from
# /proc/PID/stat over the round) and the p99 latency; the ratio of the CPU
# per request (goal: at most 1.1) and the load average. BEFORE, another
# build of quorvel, joins the rounds as "before", to measure a change in the
# same run. A benchmark, run by hand: wrk shares the machine's cores with
# the servers.
#
# Usage: bench/serve_floor.sh [QUORVEL] [SECONDS] [ROUNDS] [BEFORE]
# Needs wrk (Debian: apt-get install wrk), cc, curl and libevent's headers
# (Debian: libevent-dev).
set -euo pipefail
cd "$(dirname "$0")/.."

quorvel=${1:-build/release/quorvel}
seconds=${2:-3}
rounds=${3:-3}
before=${4:-}
names=(quorvel floor)
if ! command -v wrk >/dev/null; then
  echo "serve_floor.sh: needs wrk (Debian: apt-get install wrk)" >&2
  exit 2
fi
work=$(mktemp -d)
pids=()
trap 'for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done; rm -rf "$work"' \
  EXIT

options=(--horsepower 345 --weight 3400 --format json)
json='{"horsepower":"345","weight":"3400","format":"json"}'
"$quorvel" estimate "${options[@]}" >"$work/body"
cc -O2 -o "$work/floor" bench/serve_floor.c \
  $(pkg-config --cflags --libs libevent libevent_pthreads 2>/dev/null ||
    echo -levent) -lpthread

# Starts server NAME, which prints its URL; sets NAME_url and NAME_pid.
start() {
  local name=$1
  shift
  "$@" >"$work/$name.url" &
  pids+=("$!")
  printf -v "${name}_pid" %s "$!"
  for _ in $(seq 50); do [[ -s $work/$name.url ]] && break; sleep 0.1; done
  printf -v "${name}_url" %s "$(head -1 "$work/$name.url")"
}
start quorvel "$quorvel" serve --listen 127.0.0.1:0
start floor "$work/floor" "$work/body" 0
if [[ -n $before ]]; then
  start before "$before" serve --listen 127.0.0.1:0
  names+=(before)
fi

for name in "${names[@]}"; do
  url_var=${name}_url
  curl -s -X POST -H 'Content-Type: application/json' -d "$json" \
    "${!url_var}api/estimate" >"$work/$name.answer"
done
for name in "${names[@]}"; do
  cmp -s "$work/$name.answer" "$work/body" ||
    { echo "serve_floor.sh: $name's answer is not the floor's" >&2; exit 1; }
done

cat >"$work/estimate.lua" <<LUA
wrk.method = "POST"
wrk.body = '$json'
wrk.headers["Content-Type"] = "application/json"
LUA

ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
hz=$(getconf CLK_TCK)

# One round against server NAME at C connections: a line
# "requests/s cpu-us-per-request p99-ms".
round() {
  local name=$1 connections=$2 pid_var=${1}_pid url_var=${1}_url
  local start_ticks end_ticks
  start_ticks=$(ticks "${!pid_var}")
  wrk --latency -t "$((connections < 2 ? 1 : 2))" -c "$connections" \
    -d "${seconds}s" -s "$work/estimate.lua" "${!url_var}api/estimate" \
    >"$work/wrk"
  end_ticks=$(ticks "${!pid_var}")
  awk -v ticks=$((end_ticks - start_ticks)) -v hz="$hz" '
    function ms(text) {
      if (text ~ /us$/) return text / 1000
      if (text ~ /ms$/) return text + 0
      if (text ~ /s$/) return text * 1000
      return text
    }
    / requests in / { requests = $1 }
    /^Requests\/sec:/ { rate = $2 }
    $1 == "99%" { p99 = ms($2) }
    END { printf "%.0f %.1f %.3f\n", rate, ticks * 1e6 / hz / requests, p99 }
  ' "$work/wrk"
}

median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
printf '%-6s %-8s %10s %12s %9s\n' conns server "req/s" "cpu-us/req" "p99-ms"
for connections in 1 32 256; do
  for name in "${names[@]}"; do : >"$work/$name.rounds"; done
  for ((r = 0; r < rounds; ++r)); do
    for name in "${names[@]}"; do
      round "$name" "$connections" >>"$work/$name.rounds"
    done
  done
  for name in "${names[@]}"; do
    rate=$(cut -d' ' -f1 "$work/$name.rounds" | median)
    cpu=$(cut -d' ' -f2 "$work/$name.rounds" | median)
    p99=$(cut -d' ' -f3 "$work/$name.rounds" | median)
    printf '%-6s %-8s %10s %12s %9s\n' "$connections" "$name" "$rate" "$cpu" \
      "$p99"
    eval "${name}_cpu=$cpu"
  done
  awk -v q="$quorvel_cpu" -v f="$floor_cpu" -v b="${before_cpu:-}" 'BEGIN {
    printf "%-6s cpu per request / floor: quorvel %.2f (goal <= 1.1)", "", q / f
    if (b != "") printf ", before %.2f", b / f
    printf "\n"
  }'
done
echo "load average after:  $(cut -d' ' -f1-3 /proc/loadavg)"
