#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time
# (seconds, 30 unless given). A crash or a sanitizer report fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
grafwalk_install_deps build fuzz

seconds=${1:-30}
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DGRAFWALK_FUZZ=ON -DGRAFWALK_QT=OFF -DGRAFWALK_TESTS=OFF >/dev/null
cmake --build build-fuzz -j "$(nproc)"

for target in fuzz_graph_file fuzz_int_conv; do
  corpus="build-fuzz/corpus/$target"
  mkdir -p "$corpus"
  echo "== $target for ${seconds}s"
  "build-fuzz/tests/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 "$corpus" "tests/fuzz/seeds/${target#fuzz_}" 2>"build-fuzz/$target.log" || {
    tail -n 60 "build-fuzz/$target.log"
    echo "$target failed" >&2
    exit 1
  }
  grep -E '^(stat::number_of_executed_units|Done)' "build-fuzz/$target.log" || true
done
echo "fuzz: 2 passed, 0 failed"
