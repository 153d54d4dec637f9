#!/usr/bin/env bash
# Builds the benchmarks and the window in Release and runs them: the medians
# of five runs of the core's benchmark, then five runs of the real window in a
# private X server (bench/window_bench.sh), then the web page in headless
# chromium against its reference pages (bench/web_bench.mjs).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
grafwalk_install_deps build run test e2e browser web
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DGRAFWALK_BENCH=ON -DGRAFWALK_TESTS=OFF \
  -DGRAFWALK_QT=ON >/dev/null
cmake --build build-bench -j "$(grafwalk_jobs)" --target tick_bench grafwalk
build-bench/bench/tick_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true "$@"
bash bench/window_bench.sh build-bench/src/ui/grafwalk 5
./scripts/web.sh >/dev/null
grafwalk_install_browser_modules
node bench/web_bench.mjs build-web/site 5
