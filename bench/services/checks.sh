#!/usr/bin/env bash
# Checked 10-minute games a second per core, by hand (not in CI): the bot records one 10-minute game,
# `lumberlanes serve` starts on a new SQLite file on a free loopback port, pinned to CPUS with one check
# worker per CPU, and ll_check_load submits that game GAMES times and follows each to its verdict.
# Prints the game's frames, the verdicts, games a second (and per core), the server's CPU time and the
# load average. Bounded: GAMES submissions, 300 s at most.
# Usage: bench/services/checks.sh [BUILD_DIR (an optimised build)] [GAMES (300)] [CPUS (2,3)]
#        LUMBERLANES=another/lumberlanes bench/services/checks.sh …   (the server and recorder to measure)
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build/release}
games=${2:-300}
cpus=${3:-2,3}
bin=${LUMBERLANES:-$build/lumberlanes}
load=$build/bench/ll_check_load
for f in "$bin" "$load"; do
  [ -x "$f" ] || { echo "$f is not built" >&2; exit 2; }
done
cores=$(taskset -c "$cpus" nproc)
work=$(mktemp -d /tmp/ll-checks.XXXXXX)
server=
stop() {
  [ -z "$server" ] || kill "$server" 2>/dev/null || true
  [ -z "$server" ] || wait "$server" 2>/dev/null || true
  rm -rf "$work"
}
trap stop EXIT

"$bin" bot --scene data/scenes/Game.json --prefs "$work/save/prefs.dat" --record "$work" --seed 3 \
  --reaction 0.1 --bonuses --max-seconds 600 >/dev/null
replay=$work/game-1.llr

port=0
for p in $(seq 58280 58380); do
  if ! (echo >"/dev/tcp/127.0.0.1/$p") 2>/dev/null; then port=$p; break; fi
done
[ "$port" -ne 0 ] || { echo "no free port in 58280-58380" >&2; exit 2; }
taskset -c "$cpus" "$bin" serve --listen "127.0.0.1:$port" --db "sqlite:$work/services.db" \
  --scene data/scenes/Game.json --check-workers "$cores" --check-queue $((games + 16)) \
  --address-rate 1000000000 2>"$work/serve.log" &
server=$!
for _ in $(seq 100); do
  curl -sf "http://127.0.0.1:$port/v1/health" >/dev/null && break
  sleep 0.1
done
echo "== $bin serve on CPUs $cpus ($cores cores, $cores check workers), $games submissions"
"$load" --port "$port" --replay "$replay" --games "$games" --cores "$cores" --server-pid "$server" \
  --max-seconds 300
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
