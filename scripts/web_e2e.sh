#!/usr/bin/env bash
# The page's end-to-end test: builds the release page and the test build with its probe, installs the
# test's DevTools client from npm (the browser is Debian's Chromium; none is downloaded) and runs it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/web.sh
scripts/web.sh --probe
(cd web/e2e && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --silent)
node web/e2e/page.test.mjs "$PWD/build/web-probe" "$PWD/build/web"
