#!/usr/bin/env bash
# Runs the lanes workload in this engine (ll_peer_bench) and in Godot 3 (Debian's godot3, headless under
# Xvfb, render loop off, 60 fixed frames and 50 physics steps a second), back to back, and prints the
# time per frame of each and their ratio at N = 200 and 2,000. By hand, not in CI:
#   bench/peer/run.sh [BUILD_DIR (default build/release)] [RUNS (default 3; the fastest run counts)]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
build="${1:-$root/build/release}"
runs="${2:-3}"
ours="$build/bench/ll_peer_bench"
[[ -x "$ours" ]] || { echo "run.sh: $ours is missing: cmake --build --preset release --target ll_peer_bench" >&2; exit 1; }
command -v godot3 >/dev/null || { echo "run.sh: godot3 is missing (scripts/deps.sh figures)" >&2; exit 1; }
command -v xvfb-run >/dev/null || { echo "run.sh: xvfb-run is missing (scripts/deps.sh figures)" >&2; exit 1; }

field() { sed -n "s/.*\"$1\":\([0-9.]*\).*/\1/p" <<<"$2"; }

ours_run() { "$ours" "$1" "$2"; }
# Godot reports an area's entries and exits one physics step after ours does, so it runs one step more
# and the counts match exactly.
godot_run() {
  PEER_N="$1" PEER_STEPS="$(($2 + 1))" LANG=C.UTF-8 xvfb-run -a -s "-screen 0 640x480x24" \
    env LIBGL_ALWAYS_SOFTWARE=1 godot3 --path "$here/godot" --audio-driver Dummy --fixed-fps 60 \
    --disable-render-loop 2>/dev/null | grep '^{"engine"'
}

# The fastest of the runs: the others lost time to whatever else the machine was doing.
fastest() {
  local best="" line
  for ((i = 0; i < runs; ++i)); do
    line="$("$@")"
    if [[ -z "$best" ]] || awk -v a="$(field usPerFrame "$line")" -v b="$(field usPerFrame "$best")" 'BEGIN{exit !(a<b)}'; then
      best="$line"
    fi
  done
  echo "$best"
}

status=0
printf '%-6s %-6s %14s %14s %8s  %s\n' N steps "ours us/frame" "godot us/frame" ratio "events (entries/exits)"
for case in "200 3000" "2000 600"; do
  read -r n steps <<<"$case"
  a="$(fastest ours_run "$n" "$steps")"
  b="$(fastest godot_run "$n" "$steps")"
  events_a="$(field entries "$a")/$(field exits "$a")"
  events_b="$(field entries "$b")/$(field exits "$b")"
  same="same in both"
  if [[ "$events_a" != "$events_b" ]]; then
    same="DIFFER: godot $events_b"
    status=1
  fi
  ratio="$(awk -v a="$(field usPerFrame "$a")" -v b="$(field usPerFrame "$b")" 'BEGIN{printf "%.1fx", b/a}')"
  printf '%-6s %-6s %14s %14s %8s  %s %s\n' "$n" "$steps" "$(field usPerFrame "$a")" "$(field usPerFrame "$b")" \
    "$ratio" "$events_a" "$same"
done
exit "$status"
