#!/usr/bin/env bash
# The test command: installs what it needs, checks the sources, builds, and runs every test under
# AddressSanitizer and UndefinedBehaviorSanitizer (the window's Xvfb tests too) and again under
# ThreadSanitizer, then the optimised build's figures, replays across builds and the browser page.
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

# Every test runs once, in the sanitized build (AddressSanitizer and UndefinedBehaviorSanitizer, the
# window's Xvfb tests too): a plain debug build would run the same tests again and catch less.
cmake --preset sanitize >/dev/null
cmake --build --preset sanitize -j "$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --preset sanitize -j "$jobs"
# The game-services server's tests once more, on a PostgreSQL the script starts and stops (a few
# seconds). libpq keeps a few bytes until exit that LeakSanitizer would count as ours.
ASAN_OPTIONS=detect_leaks=0 scripts/server-postgres-tests.sh build/sanitize
stage "sanitized build and tests, and the server's on PostgreSQL"

# Each libFuzzer target (fuzz/) for a few seconds from its corpus: any finding fails the run.
scripts/fuzz.sh 10
stage "fuzzing"

# The tests where threads meet, again under ThreadSanitizer: the engine's queue and the store's writer,
# the stand-in clients' workers, the window with its threaded clients (its longest screen tours left
# out, see tests/CMakeLists.txt), the server beside its request threads, and the console scenarios; the
# game's rules, on the game thread alone, are left to the sanitized run. tests/tsan.supp names the
# libraries it cannot see into.
cmake --preset tsan >/dev/null
cmake --build --preset tsan -j "$jobs" --target engine_tests platform_tests server_tests desktop_tests lumberlanes
TSAN_OPTIONS="halt_on_error=1 suppressions=$PWD/tests/tsan.supp" ctest --preset tsan -j "$jobs" -E '_NOT_BUILT$'
stage "thread sanitizer"

# What ships and what measures it, optimised with the profile of a few recorded bot games
# (scripts/pgo.sh) and linked as a whole; one short pass shows the benchmarks run. The tests ran in the
# sanitized and thread-sanitized builds above: linking each of them again with link-time optimisation
# would take a 2-core CI about eight more minutes. `cmake --build --preset release` builds them all, and
# is the build to run before a change lands for what only -O3 warns about.
scripts/pgo.sh --if-missing
cmake --preset release >/dev/null
cmake --build --preset release -j "$jobs" --target lumberlanes ll_bench
build/release/bench/ll_bench --benchmark_min_time=0.01 >/dev/null
stage "release build and benchmarks"

# The bot's figures need an optimised build: 20 games at a perfect player's pace and an hour-long soak.
cmake -DBIN=build/release/lumberlanes -DREFERENCE=build/sanitize/lumberlanes -DSCENE=data/scenes/Game.json \
  -P scripts/BotFigures.cmake
stage "bot figures"

# Replays recorded by the release build come out the same in the sanitized build.
scripts/replay-check.sh build/release/lumberlanes build/sanitize/lumberlanes
stage "replays across builds"

# The browser page: the release and test builds with Emscripten, then the end-to-end test in Debian's
# headless Chromium (scripts/web_e2e.sh).
scripts/web_e2e.sh
stage "web page"

# The WebAssembly build of the replayer, under Node, replays the release build's games too: the page's
# compiler, arithmetic and C library come to the same results; and every build replays the page's game.
NODE_PATH=/usr/share/nodejs cmake --build --preset web -j "$jobs" --target lumberlanes_replay
scripts/replay-check.sh build/release/lumberlanes build/web-build/lumberlanes_replay.js
# And the game the page's end-to-end test played in the page replays natively and in WebAssembly.
scripts/replay-check.sh build/web-e2e/replays build/release/lumberlanes build/sanitize/lumberlanes \
  build/web-build/lumberlanes_replay.js
stage "replays in WebAssembly"
