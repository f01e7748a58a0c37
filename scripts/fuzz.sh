#!/usr/bin/env bash
# Builds the fuzz targets with clang's libFuzzer (the fuzz preset) and runs each for a while on a copy of
# its corpus in fuzz/corpus/<name>/ (what it finds new stays in build/fuzz/corpus/, the repository's
# corpus is not touched). CI runs them briefly; run them longer by hand.
# Usage: scripts/fuzz.sh [SECONDS per target, default 20] [TARGET…, default every fuzz_* target]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-20}
shift $(( $# > 0 ? 1 : 0 ))
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(fuzz_replay_file)
jobs=${JOBS:-4}

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs" --target "${targets[@]}"
for target in "${targets[@]}"; do
  name=${target#fuzz_}
  name=${name%_file}
  work=build/fuzz/corpus/$name
  mkdir -p "$work" "build/fuzz/crashes/$name"
  cp -n fuzz/corpus/"$name"/* "$work"/ 2>/dev/null || true
  echo "fuzzing $target for ${seconds}s" >&2
  "build/fuzz/fuzz/$target" -max_total_time="$seconds" -max_len=65536 -rss_limit_mb=1024 -timeout=5 \
    -artifact_prefix="build/fuzz/crashes/$name/" -print_final_stats=1 "$work" 2>&1 | tail -n 12
done
