#!/usr/bin/env bash
# Runs the server's tests on a real PostgreSQL that it starts itself: a new cluster in a temporary
# folder (as the postgres user when run as root), on a free port of 127.0.0.1, stopped at the end.
# Usage: scripts/server-postgres-tests.sh [BUILD_DIR] [gtest arguments...]   (BUILD_DIR: build/debug)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/debug}
shift || true
tests="$build/tests/server_tests"
[ -x "$tests" ] || { echo "$tests is not built (cmake --build $build --target server_tests)" >&2; exit 2; }
bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -1)
[ -n "$bin" ] || { echo "PostgreSQL is not installed (scripts/deps.sh server)" >&2; exit 2; }

as_owner=()
if [ "$(id -u)" -eq 0 ]; then as_owner=(runuser -u postgres --); fi
data=$(mktemp -d /tmp/ll-postgres.XXXXXX)
[ ${#as_owner[@]} -eq 0 ] || chown postgres "$data"
stop() {
  "${as_owner[@]}" "$bin/pg_ctl" -D "$data/db" -m immediate stop >/dev/null 2>&1 || true
  rm -rf "$data"
}
trap stop EXIT

port=0
for p in $(seq 55432 55532); do
  if ! (echo >"/dev/tcp/127.0.0.1/$p") 2>/dev/null; then port=$p; break; fi
done
[ "$port" -ne 0 ] || { echo "no free port in 55432-55532" >&2; exit 2; }

"${as_owner[@]}" "$bin/initdb" -D "$data/db" -U postgres -A trust --no-sync >"$data/initdb.log" 2>&1 ||
  { cat "$data/initdb.log" >&2; exit 1; }
# A throwaway cluster: no durability needed, so no fsync; only loopback and its own socket folder.
options="-p $port -k $data -c listen_addresses=127.0.0.1 -c fsync=off -c synchronous_commit=off"
"${as_owner[@]}" "$bin/pg_ctl" -D "$data/db" -l "$data/server.log" -w -o "$options" start >/dev/null ||
  { cat "$data/server.log" >&2; exit 1; }
# A test stops and starts the database under the server to see it answer 503 and then recover.
ctl="${as_owner[*]} $bin/pg_ctl -D $data/db -l $data/server.log -w"
export LL_TEST_POSTGRES_STOP="$ctl -m fast stop >/dev/null"
export LL_TEST_POSTGRES_START="$ctl -o '$options' start >/dev/null"

echo "PostgreSQL $("$bin/postgres" --version | awk '{print $3}') on 127.0.0.1:$port" >&2
LL_TEST_POSTGRES="postgresql://postgres@127.0.0.1:$port/postgres" "$tests" "$@"
