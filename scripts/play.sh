#!/usr/bin/env bash
# The play command: installs what it needs, builds the game and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh desktop  # the window's packages: a first game needs no browser tooling
scripts/pgo.sh --if-missing
cmake --preset release >/dev/null
cmake --build --preset release -j "${JOBS:-$(nproc)}" --target lumberlanes
exec build/release/lumberlanes play "$@"
