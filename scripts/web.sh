#!/usr/bin/env bash
# Builds grafwalk for the browser: the core compiled to WebAssembly with
# Debian's emscripten, in build-web/, leaving a static site in build-web/site/.
#   ./scripts/web.sh           build only
#   ./scripts/web.sh --serve   build, then serve the site on
#                              http://127.0.0.1:8080/ until Ctrl+C
set -euo pipefail
cd "$(dirname "$0")/.."

serve=no
for arg in "$@"; do
  case "$arg" in
    --serve) serve=yes ;;
    *) echo "usage: $0 [--serve]" >&2; exit 2 ;;
  esac
done

web_packages=(emscripten cmake make python3)

web_install_deps() {
  local missing=()
  local package
  for package in "${web_packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$package")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  "${sudo[@]}" apt-get update
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
}

web_install_deps

# Debian's emcc finds its JavaScript tools (acorn and friends) only here.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

werror=OFF
[ -n "${CI:-}" ] && werror=ON

emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release -DGRAFWALK_WERROR="$werror" >/dev/null
cmake --build build-web -j "$(( $(nproc) < 8 ? $(nproc) : 8 ))"

site=build-web/site
echo "site: $site ($(du -cb "$site"/* | tail -n 1 | cut -f 1) bytes)"

if [ "$serve" = yes ]; then
  echo "serving on http://127.0.0.1:8080/ (Ctrl+C stops)"
  exec python3 -m http.server 8080 --bind 127.0.0.1 --directory "$site"
fi
