#!/usr/bin/env bash
# Installs whatever the build needs and this machine lacks: Debian packages, and npm for the page's tools.
# Usage: scripts/deps.sh [build|desktop|server|fuzz|all|figures] (all adds the source checks' tools and fuzz)
# figures: the window's packages and what the by-hand figures use (the peer engine of bench/peer/run.sh,
# the heap profilers, the HTTP load generator of bench/services/run.sh, the Redis sorted sets that
# bench/services/redis.sh compares the board reads with); not part of all, so CI does not
# fetch them.
set -euo pipefail
want=${1:-build}

build_pkgs=(cmake g++ make nlohmann-json3-dev libgtest-dev libgmock-dev libbenchmark-dev)
desktop_pkgs=(pkg-config libglfw3-dev libgles-dev libegl-dev libegl-mesa0 libgl1-mesa-dri libopenal-dev libstb-dev
              fonts-dejavu-core xvfb xauth)
check_pkgs=(git clang-format)
# The libFuzzer targets (scripts/fuzz.sh): Debian's clang and its sanitizer and fuzzer runtimes.
fuzz_pkgs=(clang-14 libclang-rt-14-dev)
# The browser build: Emscripten (its optimiser needs acorn), the header-only libraries and the font it
# packs, the icons' drawing, the precompression, and Chromium with node for the end-to-end test.
web_pkgs=(emscripten node-acorn nlohmann-json3-dev libstb-dev fonts-dejavu-core imagemagick brotli chromium python3)
# A machine may carry its own node and npm; Debian's are installed only where there are none.
command -v node >/dev/null || web_pkgs+=(nodejs)
command -v npm >/dev/null || web_pkgs+=(npm)
figures_pkgs=(godot3 heaptrack valgrind wrk redis-server)
# The game-services server: its HTTP server, the two databases' client libraries, random tokens and
# their hashes, and PostgreSQL itself for the tests that run the server on a real one.
server_pkgs=(pkg-config libcpp-httplib-dev libsqlite3-dev libpqxx-dev libsodium-dev postgresql)

pkgs=("${build_pkgs[@]}")
# The page's font atlas is baked by the desktop build's tool, so the web needs the desktop's packages too.
if [ "$want" = desktop ] || [ "$want" = all ] || [ "$want" = figures ] || [ "$want" = web ]; then
  pkgs+=("${desktop_pkgs[@]}")
fi
if [ "$want" = web ] || [ "$want" = all ]; then pkgs+=("${web_pkgs[@]}"); fi
if [ "$want" = server ] || [ "$want" = all ]; then pkgs+=("${server_pkgs[@]}"); fi
if [ "$want" = all ]; then pkgs+=("${check_pkgs[@]}"); fi
if [ "$want" = fuzz ] || [ "$want" = all ]; then pkgs+=("${fuzz_pkgs[@]}"); fi
if [ "$want" = figures ]; then pkgs+=("${figures_pkgs[@]}"); fi

missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}" >&2
  sudo_cmd=""
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq "${missing[@]}" >/dev/null
fi

# Debian's Emscripten comes without the closure compiler that shrinks the page's JavaScript: npm has it,
# pinned by web/closure's lock file.
if [ "$want" = web ] || [ "$want" = all ]; then
  closure="$(dirname "$0")/../web/closure"
  [ -x "$closure/node_modules/.bin/google-closure-compiler" ] ||
    (cd "$closure" && npm ci --no-audit --no-fund --silent)
fi
