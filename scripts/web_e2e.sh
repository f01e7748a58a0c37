#!/usr/bin/env bash
# The page's end-to-end test: builds the release page and the test build with its probe, installs the
# test's DevTools client from npm (the browser is Debian's Chromium; none is downloaded) and runs it,
# then plays a game in the page to its end and keeps the replay the page stored, then the two-player
# test against lumberlanes serve.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/web.sh
scripts/web.sh --probe
(cd web/e2e && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --silent)
node web/e2e/page.test.mjs "$PWD/build/web-probe" "$PWD/build/web"
# A game played to its end in the page: its replay, taken from the page's storage, is left in
# build/web-e2e/replays/ for the native and WebAssembly replayers (scripts/test.sh).
node web/e2e/replay.test.mjs "$PWD/build/web-probe" "$PWD/build/web-e2e/replays"
# Two players on the page that lumberlanes serve hosts: the release build's server (CI built it before).
server=${LL_SERVE_BINARY:-build/release/lumberlanes}
if "$server" --help 2>/dev/null | grep "lumberlanes serve" >/dev/null; then
  node web/e2e/services.test.mjs "$PWD/build/web-probe" "$(realpath "$server")"
else
  echo "web_e2e.sh: $server has no server (scripts/deps.sh server): the two-player test is skipped"
fi
