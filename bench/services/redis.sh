#!/usr/bin/env bash
# A board of PLAYERS players read from PostgreSQL alone and from a Redis sorted set, by hand (not in CI):
# a throwaway PostgreSQL cluster and a redis-server, each on a free port of 127.0.0.1 and stopped at the
# end, the board seeded into PostgreSQL and the same board piped into Redis. Prints the storage's top-10,
# own-rank and around-me read times on PostgreSQL (p50/p99), the same three reads on Redis over one
# loopback connection (redis-benchmark), and a few players' ranks from both, which must agree.
# Usage: bench/services/redis.sh [BUILD_DIR (an optimised build)] [PLAYERS (1000000)]
# Needs scripts/deps.sh server and figures (redis-server).
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build/release}
players=${2:-1000000}
figures=$build/bench/ll_services_figures
[ -x "$figures" ] || { echo "$figures is not built" >&2; exit 2; }
command -v redis-server >/dev/null || { echo "redis-server is missing (scripts/deps.sh figures)" >&2; exit 2; }
bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -1)
[ -n "$bin" ] || { echo "PostgreSQL is not installed (scripts/deps.sh server)" >&2; exit 2; }

free_port() {  # the first free port of 127.0.0.1 from $1 on
  for p in $(seq "$1" $(($1 + 100))); do
    if ! (echo >"/dev/tcp/127.0.0.1/$p") 2>/dev/null; then echo "$p"; return; fi
  done
  echo "no free port from $1" >&2
  exit 2
}

as_owner=()
if [ "$(id -u)" -eq 0 ]; then as_owner=(runuser -u postgres --); fi
work=$(mktemp -d /tmp/ll-redis-bench.XXXXXX)
[ ${#as_owner[@]} -eq 0 ] || chown postgres "$work"
redis=
stop() {
  [ -z "$redis" ] || kill "$redis" 2>/dev/null || true
  "${as_owner[@]}" "$bin/pg_ctl" -D "$work/db" -m immediate stop >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap stop EXIT

pg_port=$(free_port 55632)
"${as_owner[@]}" "$bin/initdb" -D "$work/db" -U postgres -A trust --no-sync >"$work/initdb.log" 2>&1
"${as_owner[@]}" "$bin/pg_ctl" -D "$work/db" -l "$work/pg.log" -w \
  -o "-p $pg_port -k $work -c listen_addresses=127.0.0.1 -c fsync=off" start >/dev/null
redis_port=$(free_port 56379)
redis-server --bind 127.0.0.1 --port "$redis_port" --save '' --appendonly no --dir "$work" \
  --logfile "$work/redis.log" &
redis=$!
for _ in $(seq 50); do redis-cli -p "$redis_port" ping >/dev/null 2>&1 && break; sleep 0.1; done

echo "== PostgreSQL $("$bin/postgres" --version | awk '{print $3}'), the server's storage, $players players"
"$figures" --db "postgresql://postgres@127.0.0.1:$pg_port/postgres" --players "$players" --redis "$work/board.resp" \
  | tee "$work/pg.txt"
echo "== Redis $(redis-server --version | awk '{print $3}' | cut -d= -f2), sorted set over loopback, one connection"
redis-cli -p "$redis_port" --pipe <"$work/board.resp" | tail -1
echo "members: $(redis-cli -p "$redis_port" zcard board)"
# Around me: the player's rank, then the ten from five above it, in one round trip.
around="local r = redis.call('ZREVRANK', KEYS[1], ARGV[1]) if not r then return {} end \
local s = math.max(r - 5, 0) return redis.call('ZREVRANGE', KEYS[1], s, s + 9, 'WITHSCORES')"
own="return {redis.call('ZREVRANK', KEYS[1], ARGV[1]), redis.call('ZSCORE', KEYS[1], ARGV[1])}"
bench() {  # what, then the command
  local what=$1
  shift
  printf '%-10s ' "$what"
  redis-benchmark -p "$redis_port" -c 1 -n 20000 -r "$players" "$@" |
    awk '/latency summary/ {getline; getline; print "avg/min/p50/p95/p99/max ms:", $0}'
}
bench top-10 ZREVRANGE board 0 9 WITHSCORES
bench own-rank EVAL "$own" 1 board __rand_int__
bench around-me EVAL "$around" 1 board __rand_int__
grep '^rank of player' "$work/pg.txt" | while read -r _ _ _ member _; do
  member=${member%:}
  echo "Redis rank of player $member: $(($(redis-cli -p "$redis_port" zrevrank board "$member") + 1))"
done
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
