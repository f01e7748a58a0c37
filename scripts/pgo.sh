#!/usr/bin/env bash
# Records the profile the release build is optimised with: a recording build of the game plays a few
# bot games (on a scratch save), then the release build is made afresh from what they recorded.
# `scripts/pgo.sh --if-missing` does nothing when a profile is already there.
set -euo pipefail
cd "$(dirname "$0")/.."
profile=build/pgo-profile
if [[ "${1:-}" == "--if-missing" && -d "$profile" ]]; then exit 0; fi

cmake --preset pgo-train >/dev/null
cmake --build --preset pgo-train -j "${JOBS:-$(nproc)}" --target lumberlanes
rm -rf "$profile"
# Perfect play reaches the fastest lanes; a human's reaction time loses lives, so game over, the
# game-over screen and the reload are recorded too.
build/pgo-train/lumberlanes bot --games 3 --seed 1 --reaction 0 >/dev/null 2>&1
build/pgo-train/lumberlanes bot --games 3 --seed 2 >/dev/null 2>&1
if [[ -f build/release/Makefile ]]; then cmake --build --preset release --target clean; fi
