#!/usr/bin/env bash
# The source checks CI runs before it builds: every C++ file formatted as .clang-format says, and the
# layer rule — the game and the host API see neither the engine, the platform backends nor the app, and
# nothing below the game-services server sees it.
set -euo pipefail
cd "$(dirname "$0")/.."

git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run -Werror

crossings=$(git grep -nE '^\s*#\s*include\s*[<"](\.\./)*(engine|platform|app)/' -- src/game src/host || true)
if [ -n "$crossings" ]; then
  echo "The game and the host API include only host/ and game/ headers; these reach past them:" >&2
  echo "$crossings" >&2
  exit 1
fi
server_crossings=$(git grep -nE '^\s*#\s*include\s*[<"](\.\./)*server/' -- src/game src/host src/engine src/platform src/app || true)
if [ -n "$server_crossings" ]; then
  echo "The server sits on top of the game, engine and app; these reach up to it:" >&2
  echo "$server_crossings" >&2
  exit 1
fi
