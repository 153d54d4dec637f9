#!/usr/bin/env bash
# Runs the browser tests in Debian's headless Chromium through playwright-core
# (no browser is ever downloaded). Installs chromium, Node.js and npm when the
# machine lacks them, and the pinned playwright-core from tests/browser.
#   ./scripts/browser-test.sh [BUILD_DIR]   grafwalk-cli from BUILD_DIR (build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}

source scripts/deps.sh
grafwalk_install_deps browser

# npm ci again only when the lock file has changed since the last one.
stamp=tests/browser/node_modules/.grafwalk-lock
if ! cmp -s tests/browser/package-lock.json "$stamp"; then
  (cd tests/browser && npm ci --no-audit --no-fund)
  cp tests/browser/package-lock.json "$stamp"
fi

cd tests/browser
echo "== replay page"
node replay/replay_test.mjs "../../$build/src/cli/grafwalk-cli"
