#!/usr/bin/env bash
# Installs what is missing, builds grafwalk and runs every test; the plain
# run also builds the web page and tests it in headless chromium.
#   ./scripts/test.sh             the normal build, in build/
#   ./scripts/test.sh --sanitize  the same with AddressSanitizer and
#                                 UndefinedBehaviorSanitizer, in build-sanitize/
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh

sanitize=OFF
build=build
build_type=RelWithDebInfo
for arg in "$@"; do
  case "$arg" in
    --sanitize) sanitize=ON; build=build-sanitize; build_type=Debug ;;
    *) echo "usage: $0 [--sanitize]" >&2; exit 2 ;;
  esac
done

grafwalk_install_deps

werror=OFF
[ -n "${CI:-}" ] && werror=ON

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE="$build_type" -DGRAFWALK_WERROR="$werror" \
  -DGRAFWALK_SANITIZE="$sanitize" -DGRAFWALK_BENCH=ON
cmake --build "$build" -j "$(nproc)"

# Any sanitizer report ends the test that made it with a failure.
export ASAN_OPTIONS="abort_on_error=1:detect_leaks=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"

# The browser front end, compiled by emscripten, in headless chromium.
if [ "$sanitize" = OFF ]; then
  ./scripts/web-test.sh
fi
