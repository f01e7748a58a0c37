#!/usr/bin/env bash
# Builds the browser page and the server, and hosts both: the game with shared leaderboards on
# http://localhost:8080/, its services on SQLite in build/services.db. Arguments go to lumberlanes serve
# (--listen HOST:PORT, --db ...; see docs/SERVICES.md).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh server
scripts/web.sh
scripts/pgo.sh --if-missing
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target lumberlanes
exec build/release/lumberlanes serve --web build/web --db sqlite:build/services.db "$@"
