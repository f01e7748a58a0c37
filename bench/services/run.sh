#!/usr/bin/env bash
# The game-services server's figures, by hand (not in CI): a board of PLAYERS players in SQLite, the
# storage's top-10, around-me and own-rank reads (p50/p99), then `lumberlanes serve` on that board on a
# free loopback port, board reads with wrk at 64 and 1000 connections (10 s each), and the server's memory.
# Usage: bench/services/run.sh [BUILD_DIR (an optimised build)] [PLAYERS (1000000)]
# Needs scripts/deps.sh server and figures (wrk).
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build/release}
players=${2:-1000000}
for f in "$build/lumberlanes" "$build/bench/ll_services_figures"; do
  [ -x "$f" ] || { echo "$f is not built" >&2; exit 2; }
done
command -v wrk >/dev/null || { echo "wrk is missing (scripts/deps.sh figures)" >&2; exit 2; }
mkdir -p build/services-bench
db=build/services-bench/board-$players.db
"$build/bench/ll_services_figures" --db "sqlite:$db" --players "$players"

port=0
for p in $(seq 58080 58180); do
  if ! (echo >"/dev/tcp/127.0.0.1/$p") 2>/dev/null; then port=$p; break; fi
done
[ "$port" -ne 0 ] || { echo "no free port in 58080-58180" >&2; exit 2; }
"$build/lumberlanes" serve --listen "127.0.0.1:$port" --db "sqlite:$db" --address-rate 1000000000 2>/dev/null &
server=$!
trap 'kill $server 2>/dev/null || true' EXIT
for _ in $(seq 100); do
  curl -sf "http://127.0.0.1:$port/v1/health" >/dev/null && break
  sleep 0.1
done
ulimit -n 4096
url="http://127.0.0.1:$port/v1/leaderboards/leaderboard-the-best-woodcutters?limit=10"
for connections in 64 1000; do
  echo "== top-10 board reads, $connections connections, 10 s"
  wrk -t2 -c"$connections" -d10s --timeout 5s --latency "$url" | grep -E 'Requests/sec|Latency|50%|99%|requests in|Non-2xx|Socket errors'
done
grep -E 'VmHWM|VmRSS' "/proc/$server/status"
