#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time
# (seconds, 30 unless given). A crash or a sanitizer report fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
grafwalk_install_deps build fuzz

seconds=${1:-30}
jobs=$(nproc)
[ "$jobs" -gt 8 ] && jobs=8
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DGRAFWALK_FUZZ=ON -DGRAFWALK_QT=OFF -DGRAFWALK_TESTS=OFF >/dev/null
cmake --build build-fuzz -j "$jobs"

# Each target with its own options: the graph-file targets get the pieces of
# an INI file to hand, and the fast round trip room for files beyond the
# full 80-key ones it starts from.
targets=(
  "fuzz_graph_file -dict=tests/fuzz/ini.dict"
  "fuzz_graph_round_trip -dict=tests/fuzz/ini.dict -max_len=16384"
  "fuzz_int_conv"
  "fuzz_graph_link -max_len=512"
)
passed=0
failed=0
for entry in "${targets[@]}"; do
  read -r target options <<<"$entry"
  corpus="build-fuzz/corpus/$target"
  mkdir -p "$corpus"
  echo "== $target for ${seconds}s"
  # shellcheck disable=SC2086 # the options are separate words
  if "build-fuzz/tests/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 $options "$corpus" "tests/fuzz/seeds/${target#fuzz_}" \
    2>"build-fuzz/$target.log"; then
    passed=$((passed + 1))
    grep -E '^(stat::number_of_executed_units|stat::average_exec_per_sec|Done)' \
      "build-fuzz/$target.log" || true
  else
    failed=$((failed + 1))
    tail -n 60 "build-fuzz/$target.log"
    echo "$target failed" >&2
  fi
done
echo "fuzz: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
