#!/usr/bin/env bash
# The page's files while heavy requests run: the latency of GET
# /favicon.svg with wrk (Debian: wrk) over one keep-alive connection while
# six sweeps that would each take about a minute (20 100 marks on each of
# 10 000 rows, more than their --request-timeout) are asked at once, then
# how each of the six was answered. A benchmark, run by hand, not a test:
# wrk and curl share the machine's cores with the server.
# Usage: bench/serve_stall.sh build/release/quorvel [SECONDS]
set -euo pipefail
quorvel=$1
seconds=${2:-10}
work=$(mktemp -d)
trap 'kill "$server" 2>/dev/null; kill $(jobs -p) 2>/dev/null; rm -rf "$work"' EXIT

"$quorvel" serve --listen 127.0.0.1:0 >"$work/url" &
server=$!
for _ in $(seq 50); do [[ -s $work/url ]] && break; sleep 0.1; done
url=$(head -1 "$work/url")

marks=$(for low in $(seq 0 199); do
  for high in $(seq $((low + 1)) 200); do printf '%s-%smph,' "$low" "$high"; done
done)
printf '{"horsepower":"300:400:25","weight":"2000:3999:1","plot":true,"marks":"%s"}' \
  "${marks%,}" >"$work/sweep.json"

for _ in $(seq 6); do
  curl -s -o /dev/null --max-time "$((seconds + 20))" \
       -w '%{http_code} after %{time_total} s\n' \
       -H 'Content-Type: application/json' --data-binary @"$work/sweep.json" \
       "${url}api/sweep" >>"$work/six" &
done
sleep 0.5
echo "== GET /favicon.svg, 1 connection, ${seconds} s, six sweeps running"
wrk --latency -t 1 -c 1 -d "${seconds}s" "${url}favicon.svg"
wait $(jobs -p | grep -v "^$server$") 2>/dev/null || true
echo "== the six sweeps"
sort "$work/six" | uniq -c
