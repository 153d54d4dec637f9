#!/usr/bin/env bash
# What one `grafwalk-cli --json docs/sample.ini` costs against a small C++
# program that reads the same file (bench/read_graph_file.cpp): the process
# time, user and system, that the kernel counts for each run, as the median
# of RUNS runs of each taken in turns (bench/cli_bench.cpp), and the ratio.
# Usage: cli_bench.sh BUILD_DIR [RUNS]
set -euo pipefail
build=$1
runs=${2:-300}
cd "$(dirname "$0")/.."
"$build/bench/cli_bench" "$build/src/cli/grafwalk-cli" "$build/bench/read_graph_file" \
  docs/sample.ini "$runs"
