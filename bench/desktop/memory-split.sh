#!/usr/bin/env bash
# Where the window's memory goes: its peak heap by the library that allocated it (ours, the lumberlanes
# binary, against Mesa/llvmpipe and the rest) under heaptrack, and its resident memory by mapping a few
# seconds into a game ("??" is code without symbols: llvmpipe's compiled shaders, called from swrast_dri).
# Needs a display (runs under xvfb-run) and scripts/deps.sh figures. By hand:
#   bench/desktop/memory-split.sh [LUMBERLANES (default build/release/lumberlanes)] [SECONDS (default 10)]
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
bin="$(realpath "${1:-$root/build/release/lumberlanes}")"
seconds="${2:-10}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
printf 'wait 2\nkey enter\nwait %s\nquit\n' "$seconds" >"$work/play.txt"
window() { xvfb-run -a -s "-screen 0 1280x1024x24" env LIBGL_ALWAYS_SOFTWARE=1 "$@"; }
play=(play --prefs "$work/prefs" --script "$work/play.txt" --scene "$root/data/scenes/Game.json")

# The first frame of each peak's stack is the allocating function; the "in" line under it its library.
window heaptrack -o "$work/heap" "$bin" "${play[@]}" >/dev/null 2>&1
heaptrack_print -f "$work/heap".zst --print-peaks 1 --print-allocators 0 --print-temporary 0 \
  --print-leaks 0 --peak-limit 100000 2>/dev/null |
  awk 'function bytes(s,  n, u) { n = s + 0; u = substr(s, length(s)); return n * (u == "K" ? 1e3 : u == "M" ? 1e6 : u == "G" ? 1e9 : 1) }
       /peak memory consumed over/ { size = bytes($1); want = 1; fn = ""; next }
       want && fn == "" { fn = $0; next }
       want && /^  in / { lib = $2; sub(/.*\//, "", lib); heap[lib] += size; want = 0; next }
       want && !/^  / { heap[fn ~ /^ll::/ ? "lumberlanes" : "??"] += size; want = 0 }
       END { for (l in heap) printf "%9.2f MB  %s\n", heap[l] / 1e6, l }' |
  sort -rn | head -12 | sed '1i peak heap by allocating library:'

# Resident memory by mapping, sampled while the game plays (smaps: one Rss line per mapping).
window "$bin" "${play[@]}" >/dev/null 2>&1 &
sleep $((seconds / 2 + 4))
pid="$(pgrep -n -f "$bin play --prefs $work/prefs")"
awk '/^[0-9a-f]+-[0-9a-f]+ / { n = split($6, p, "/"); name = $6 == "" ? "[anonymous]" : p[n] }
     $1 == "Rss:" { rss[name] += $2; total += $2 }
     END { for (m in rss) printf "%9.1f MB  %s\n", rss[m] / 1024, m; printf "%9.1f MB  total\n", total / 1024 }' \
  "/proc/$pid/smaps" | sort -rn | head -14 | sed '1i resident memory by mapping:'
wait
