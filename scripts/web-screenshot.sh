#!/usr/bin/env bash
# Makes docs/web-screenshot.png: the page in headless chromium after a
# depth-first path search from vertex 1 to vertex 10 on docs/sample.ini.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/web.sh
if ! grep -qs '"version": "1.58.0"' tests/browser/node_modules/playwright-core/package.json; then
  (cd tests/browser && npm ci --no-audit --no-fund)
fi
GRAFWALK_SITE="$PWD/build-web/site" node tests/browser/web/take_screenshot.mjs
