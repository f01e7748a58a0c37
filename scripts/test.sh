#!/usr/bin/env bash
# The test command: installs what it needs, builds, and runs every test in the debug build and again
# under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh all
jobs=$(nproc)

cmake --preset debug >/dev/null
cmake --build --preset debug -j "$jobs"
ctest --preset debug -j "$jobs"

cmake --preset sanitize >/dev/null
cmake --build --preset sanitize -j "$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --preset sanitize -j "$jobs"

# The notification queue is the one place threads meet: its stress test also runs under ThreadSanitizer.
cmake --preset tsan >/dev/null
cmake --build --preset tsan -j "$jobs" --target engine_tests platform_tests
TSAN_OPTIONS=halt_on_error=1 ctest --preset tsan -j "$jobs" -R 'NotificationQueue|SimAdNetwork|SimGameServices'

# The bot's figures need an optimised build: 20 games at a perfect player's pace and an hour-long soak.
cmake --preset release >/dev/null
cmake --build --preset release -j "$jobs" --target lumberlanes
cmake -DBIN=build/release/lumberlanes -DSCENE=data/scenes/Game.json -P scripts/BotFigures.cmake
