#!/usr/bin/env bash
# Reruns the faults that saves and scenes must survive, under AddressSanitizer and
# UndefinedBehaviorSanitizer, and prints a table of trials and failures. Long (5 to 15 minutes at
# 1000 kills), so CI does not run it. Usage: scripts/fault-injection.sh [KILLS]
set -euo pipefail
cd "$(dirname "$0")/.."
kills=${1:-1000}
scripts/deps.sh build
cmake --preset sanitize >/dev/null
cmake --build --preset sanitize -j "${JOBS:-$(nproc)}" --target fault_injection
work=$(mktemp -d "${TMPDIR:-/tmp}/lumberlanes-faults-XXXXXX")
trap 'rm -rf "$work"' EXIT
start=$(date +%s)
status=0
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  build/sanitize/tests/fault_injection --work "$work" --data data --kills "$kills" || status=$?
echo "whole run: $(( $(date +%s) - start )) s"
exit "$status"
