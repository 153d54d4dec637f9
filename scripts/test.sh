#!/usr/bin/env bash
# Installs what is missing, builds grafwalk and runs every test.
#   ./scripts/test.sh             the normal build, in build/, then the replay
#                                 page in headless chromium (scripts/browser-test.sh),
#                                 the Debian package and its checks
#                                 (scripts/package-check.sh), and the web page in
#                                 headless chromium (scripts/web-test.sh)
#   ./scripts/test.sh --sanitize  the same suites with AddressSanitizer and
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

grafwalk_install_deps build run test e2e browser web package

werror=OFF
[ -n "${CI:-}" ] && werror=ON

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE="$build_type" -DGRAFWALK_WERROR="$werror" \
  -DGRAFWALK_SANITIZE="$sanitize" -DGRAFWALK_TESTS=ON -DGRAFWALK_BENCH=ON
cmake --build "$build" -j "$(grafwalk_jobs)"

# Any sanitizer report ends the test that made it with a failure.
export ASAN_OPTIONS="abort_on_error=1:detect_leaks=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$build" --output-on-failure -j "$(grafwalk_jobs)"

# The pages and the package are built without sanitizers, so the sanitizer
# run leaves them out. Their pictures are checked against those of
# grafwalk-cli, which build/ now holds.
if [ "$sanitize" = OFF ]; then
  ./scripts/browser-test.sh "$build"
  ./scripts/package-check.sh
  ./scripts/web-test.sh
fi
