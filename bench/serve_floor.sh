#!/usr/bin/env bash
# quorvel serve against its floor, side by side in one run: POST
# /api/estimate and /api/v1/estimate over keep-alive connections on
# loopback with wrk, to quorvel and to bench/serve_floor.c, an evhttp server
# answering every request with the same bytes (quorvel's answer to the
# request: for /api/estimate taken from the command line, for
# /api/v1/estimate from the server; a floor for each). At 1, 32 and 256
# connections, ROUNDS rounds of SECONDS each, quorvel and floor alternated;
# for each, the medians of the requests per second, the CPU time per
# request (the server's utime + stime from /proc/PID/stat over the round)
# and the p99 latency; the ratio of the CPU per request (goal: at most 1.1)
# and the load average. BEFORE, another build of quorvel, joins the rounds
# as "before", to measure a change in the same run. A benchmark, run by
# hand: wrk shares the machine's cores with the servers.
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
# Each name's path and request; the versioned ones end in "_v1".
declare -A paths=()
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
# Under /api/v1/ without "format": the answer in data.
json_v1='{"horsepower":"345","weight":"3400"}'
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

curl -s -X POST -H 'Content-Type: application/json' -d "$json_v1" \
  "${quorvel_url}api/v1/estimate" >"$work/body_v1"
start floor_v1 "$work/floor" "$work/body_v1" 0
for name in "${names[@]}"; do
  # The floor of /api/v1/estimate is a server of its own, started above.
  [[ $name == floor ]] ||
    eval "${name}_v1_url=\$${name}_url ${name}_v1_pid=\$${name}_pid"
  paths[$name]=api/estimate
  paths[${name}_v1]=api/v1/estimate
done
names+=("${names[@]/%/_v1}")

# POSTs the request of NAME to its server.
ask() {
  local name=$1 url_var=${1}_url body=$json
  [[ $name == *_v1 ]] && body=$json_v1
  curl -s -X POST -H 'Content-Type: application/json' -d "$body" \
    "${!url_var}${paths[$name]}"
}
for name in "${names[@]}"; do
  expected=$work/body
  [[ $name == *_v1 ]] && expected=$work/body_v1
  ask "$name" | cmp -s - "$expected" ||
    { echo "serve_floor.sh: $name's answer is not the floor's" >&2; exit 1; }
done

for suffix in "" _v1; do
  body_var=json$suffix
  cat >"$work/estimate$suffix.lua" <<LUA
wrk.method = "POST"
wrk.body = '${!body_var}'
wrk.headers["Content-Type"] = "application/json"
LUA
done

ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
hz=$(getconf CLK_TCK)

# One round against server NAME at C connections: a line
# "requests/s cpu-us-per-request p99-ms".
round() {
  local name=$1 connections=$2 pid_var=${1}_pid url_var=${1}_url
  local start_ticks end_ticks lua=$work/estimate.lua
  [[ $name == *_v1 ]] && lua=$work/estimate_v1.lua
  start_ticks=$(ticks "${!pid_var}")
  wrk --latency -t "$((connections < 2 ? 1 : 2))" -c "$connections" \
    -d "${seconds}s" -s "$lua" "${!url_var}${paths[$name]}" >"$work/wrk"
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
printf '%-6s %-10s %10s %12s %9s\n' conns server "req/s" "cpu-us/req" \
  "p99-ms"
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
    printf '%-6s %-10s %10s %12s %9s\n' "$connections" "$name" "$rate" \
      "$cpu" "$p99"
    eval "${name}_cpu=$cpu"
  done
  for suffix in "" _v1; do
    q=quorvel${suffix}_cpu f=floor${suffix}_cpu b=before${suffix}_cpu
    awk -v q="${!q}" -v f="${!f}" -v b="${!b:-}" \
      -v path="${paths[quorvel$suffix]}" 'BEGIN {
      printf "%-6s /%s cpu per request / floor: quorvel %.2f (goal <= 1.1)",
        "", path, q / f
      if (b != "") printf ", before %.2f", b / f
      printf "\n"
    }'
  done
done
echo "load average after:  $(cut -d' ' -f1-3 /proc/loadavg)"
