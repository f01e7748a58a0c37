#!/usr/bin/env bash
# The test command: installs what it needs, checks the sources, builds, and runs every test in the debug
# build and again under AddressSanitizer and UndefinedBehaviorSanitizer (the window's Xvfb tests too).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh all
jobs=${JOBS:-$(nproc)}  # JOBS=4 scripts/test.sh builds and tests four at a time
# Each stage says how long it took, so a slow one shows in CI's log.
stage_start=$SECONDS
stage() {
  echo "== stage done: $1 ($((SECONDS - stage_start)) s)"
  stage_start=$SECONDS
}

scripts/check.sh
stage "installs and source checks"

cmake --preset debug >/dev/null
cmake --build --preset debug -j "$jobs"
ctest --preset debug -j "$jobs"
# The game-services server's tests once more, on a PostgreSQL the script starts and stops (a few seconds).
scripts/server-postgres-tests.sh build/debug
stage "debug build and tests, and the server's on PostgreSQL"

cmake --preset sanitize >/dev/null
cmake --build --preset sanitize -j "$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --preset sanitize -j "$jobs"
stage "sanitized build and tests"

# Each libFuzzer target (fuzz/) for a few seconds from its corpus: any finding fails the run.
scripts/fuzz.sh 15
stage "fuzzing"

# The whole suite again under ThreadSanitizer: the game's threads, the window with its threaded clients
# (its longest screen tours left out, see tests/CMakeLists.txt), the server beside its request threads;
# tests/tsan.supp names the libraries it cannot see into.
cmake --preset tsan >/dev/null
cmake --build --preset tsan -j "$jobs"
TSAN_OPTIONS="halt_on_error=1 suppressions=$PWD/tests/tsan.supp" ctest --preset tsan -j "$jobs"
stage "thread sanitizer"

# The optimised build warns where a debug build does not: all of it is built, tests and benchmarks
# included, so the README's benchmark command keeps working; one short pass shows the benchmarks run.
# It is optimised with the profile of a few recorded bot games (scripts/pgo.sh).
scripts/pgo.sh --if-missing
cmake --preset release >/dev/null
cmake --build --preset release -j "$jobs"
build/release/bench/ll_bench --benchmark_min_time=0.01 >/dev/null
stage "release build and benchmarks"

# The bot's figures need an optimised build: 20 games at a perfect player's pace and an hour-long soak.
cmake -DBIN=build/release/lumberlanes -DREFERENCE=build/debug/lumberlanes -DSCENE=data/scenes/Game.json \
  -P scripts/BotFigures.cmake
stage "bot figures"

# The browser page: the release and test builds with Emscripten, then the end-to-end test in Debian's
# headless Chromium (scripts/web_e2e.sh).
scripts/web_e2e.sh
