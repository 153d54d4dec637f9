#!/usr/bin/env bash
# Builds the benchmarks, the window and grafwalk-cli in Release and runs them:
# the core's benchmark (five repetitions, with the picture and the mean tick of
# the densest run as ratios to a warm memset of the picture's bitmap), the
# window's start against a bare Qt window (bench/window_start.sh), five runs of
# the real window in a private X server (bench/window_bench.sh), then
# grafwalk-cli's process time against a program that only reads the graph file
# (bench/cli_bench.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
grafwalk_install_deps build run test e2e
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DGRAFWALK_BENCH=ON -DGRAFWALK_TESTS=OFF \
  -DGRAFWALK_QT=ON >/dev/null
cmake --build build-bench -j "$(grafwalk_jobs)" --target tick_bench grafwalk grafwalk-cli \
  reference_window window_start cli_bench read_graph_file
build-bench/bench/tick_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true "$@"
echo
bash bench/window_start.sh build-bench/src/ui/grafwalk build-bench/bench/reference_window \
  build-bench/bench/window_start 15
echo
bash bench/window_bench.sh build-bench/src/ui/grafwalk 5
echo
bash bench/cli_bench.sh build-bench
