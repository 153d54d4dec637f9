#!/usr/bin/env bash
# Builds the site and drives it in headless chromium through playwright-core
# (tests/browser/web/), comparing its pictures with grafwalk-cli's. Needs
# grafwalk-cli in build/, which ./scripts/test.sh builds first.
set -euo pipefail
cd "$(dirname "$0")/.."

source scripts/deps.sh
grafwalk_install_deps browser web

./scripts/web.sh

grafwalk_install_browser_modules

GRAFWALK_SITE="$PWD/build-web/site" GRAFWALK_CLI="$PWD/build/src/cli/grafwalk-cli" \
  node --test --test-concurrency=1 tests/browser/web/*_test.mjs
