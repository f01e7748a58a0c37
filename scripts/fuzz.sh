#!/usr/bin/env bash
# Runs each libFuzzer target for SECONDS (default 300) from its corpus in fuzz/corpus/<target>/ and from
# seeds made here: every scene and prefab file of data/ for the scene loader, the console scenarios for
# the script reader. Stops at the first finding (the crashing input is kept in build/fuzz/findings/) and
# exits non-zero. New inputs go to a scratch folder; `cp` the ones worth keeping into the corpus.
# Usage: scripts/fuzz.sh [SECONDS] [TARGET...]   (CI: scripts/fuzz.sh 15)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-300}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(scene prefcodec stores outbox console replay)
binary() { [ "$1" = replay ] && echo fuzz_replay_file || echo "fuzz_$1"; }
scripts/deps.sh fuzz
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "${JOBS:-$(nproc)}" --target $(for t in "${targets[@]}"; do binary "$t"; done)

work=$(mktemp -d "${TMPDIR:-/tmp}/lumberlanes-fuzz-XXXXXX")
trap 'rm -rf "$work"' EXIT
findings=build/fuzz/findings
mkdir -p "$findings"

# The scene target reads "<file under data/>\n<its text>": one seed per file of the game.
mkdir -p "$work/seeds/scene" "$work/seeds/console"
for target in "${targets[@]}"; do mkdir -p "$work/seeds/$target"; done
for file in data/scenes/*.json data/prefabs/*.json; do
  { echo "${file#data/}"; cat "$file"; } >"$work/seeds/scene/$(basename "$(dirname "$file")")-$(basename "$file")"
done
cp tests/scenarios/*.sim "$work/seeds/console/"

status=0
for target in "${targets[@]}"; do
  mkdir -p "$work/new/$target"
  start=$(date +%s)
  # A scene input is a whole scene file; the others are small.
  max_len=4096
  [ "$target" = scene ] && max_len=131072
  [ "$target" = replay ] && max_len=65536
  if ! ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    "build/fuzz/fuzz/$(binary "$target")" -max_total_time="$seconds" -timeout=60 -rss_limit_mb=4096 \
    -max_len="$max_len" -print_final_stats=1 -artifact_prefix="$findings/$target-" \
    "$work/new/$target" "fuzz/corpus/$target" "$work/seeds/$target" >"$work/$target.log" 2>&1; then
    status=1
    echo "fuzz_$target: FINDING (input kept in $findings/):"
    grep -E "ERROR|SUMMARY|Test unit written|deadly signal|==ERROR|runtime error" "$work/$target.log" | head -20
  fi
  execs=$(grep -oE "stat::number_of_executed_units: *[0-9]+" "$work/$target.log" | grep -oE "[0-9]+$" || echo "?")
  echo "fuzz_$target: $(( $(date +%s) - start )) s, $execs inputs run, $(ls "$work/new/$target" | wc -l) new"
done
exit "$status"
