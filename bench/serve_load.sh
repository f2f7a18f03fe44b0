#!/usr/bin/env bash
# The server under load: requests per second and latency percentiles of
# POST /api/estimate over keep-alive connections on loopback, with wrk
# (Debian: wrk), at 1 and 32 connections, then the server's resident memory
# before and after a million more requests. A benchmark, run by hand, not
# a test: wrk shares the machine's cores with the server.
# Usage: bench/serve_load.sh build/release/quorvel [SECONDS]
set -euo pipefail
quorvel=$1
seconds=${2:-10}
work=$(mktemp -d)
trap 'kill "$server" 2>/dev/null; rm -rf "$work"' EXIT

"$quorvel" serve --listen 127.0.0.1:0 >"$work/url" &
server=$!
for _ in $(seq 50); do [[ -s $work/url ]] && break; sleep 0.1; done
url=$(head -1 "$work/url")
cat >"$work/estimate.lua" <<'LUA'
wrk.method = "POST"
wrk.body = '{"horsepower":"345","weight":"3400","format":"json"}'
wrk.headers["Content-Type"] = "application/json"
LUA

rss() { awk '/^VmRSS/ { print $2 " kB" }' "/proc/$server/status"; }

for connections in 1 32; do
  echo "== $connections connection(s), ${seconds} s"
  wrk --latency -t "$((connections < 2 ? 1 : 2))" -c "$connections" \
      -d "${seconds}s" -s "$work/estimate.lua" "${url}api/estimate"
done

echo "== memory over 1000000 requests"
echo "resident before: $(rss)"
# wrk runs for a time, not a count: long enough at the rate seen above,
# and the count it made is printed.
wrk -t 2 -c 32 -d "${MILLION_SECONDS:-60}s" -s "$work/estimate.lua" \
    "${url}api/estimate" | grep -E "requests in|Requests/sec"
echo "resident after: $(rss)"
