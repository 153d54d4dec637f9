#!/usr/bin/env bash
# Builds the site and drives it in headless chromium through playwright-core
# (tests/browser/web/), comparing its pictures with grafwalk-cli's. Needs
# grafwalk-cli in build/, which ./scripts/test.sh builds first.
set -euo pipefail
cd "$(dirname "$0")/.."

missing=()
[ -x /usr/bin/chromium ] || missing+=(chromium)
command -v node >/dev/null || missing+=(nodejs)
command -v npm >/dev/null || missing+=(npm)
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  "${sudo[@]}" apt-get update
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
fi

./scripts/web.sh

# The pinned playwright-core from the lock file, installed once.
if ! grep -qs '"version": "1.58.0"' tests/browser/node_modules/playwright-core/package.json; then
  (cd tests/browser && npm ci --no-audit --no-fund)
fi

GRAFWALK_SITE="$PWD/build-web/site" GRAFWALK_CLI="$PWD/build/src/cli/grafwalk-cli" \
  node --test tests/browser/web/page_test.mjs
