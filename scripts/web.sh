#!/usr/bin/env bash
# Builds grafwalk for the browser: the core compiled to WebAssembly with
# Debian's emscripten, in build-web/, leaving a static site in build-web/site/.
#   ./scripts/web.sh           build only
#   ./scripts/web.sh --serve   build, then serve the site on
#                              http://127.0.0.1:8080/ until Ctrl+C, with the
#                              headers a host should send (serve-site.py)
set -euo pipefail
cd "$(dirname "$0")/.."

serve=no
for arg in "$@"; do
  case "$arg" in
    --serve) serve=yes ;;
    *) echo "usage: $0 [--serve]" >&2; exit 2 ;;
  esac
done

source scripts/deps.sh
grafwalk_install_deps web

# Debian's emcc finds its JavaScript tools (acorn and friends) only here.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

werror=OFF
[ -n "${CI:-}" ] && werror=ON

emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release -DGRAFWALK_WERROR="$werror" >/dev/null
cmake --build build-web -j "$(grafwalk_jobs)"

site=build-web/site
echo "site: $site ($(du -cb "$site"/* | tail -n 1 | cut -f 1) bytes)"

if [ "$serve" = yes ]; then
  exec python3 scripts/serve-site.py "$site" 8080
fi
