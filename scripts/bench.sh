#!/usr/bin/env bash
# Builds the benchmarks in Release and runs them; prints the medians of five runs.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
grafwalk_install_deps build test
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DGRAFWALK_BENCH=ON -DGRAFWALK_TESTS=OFF \
  -DGRAFWALK_QT=OFF >/dev/null
cmake --build build-bench -j "$(nproc)" --target tick_bench
build-bench/bench/tick_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true "$@"
