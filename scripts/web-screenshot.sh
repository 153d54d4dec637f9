#!/usr/bin/env bash
# Makes docs/web-screenshot.png: the page in headless chromium after a
# depth-first path search from vertex 1 to vertex 10 on docs/sample.ini.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
grafwalk_install_deps browser web
./scripts/web.sh
grafwalk_install_browser_modules
GRAFWALK_SITE="$PWD/build-web/site" node tests/browser/web/take_screenshot.mjs
