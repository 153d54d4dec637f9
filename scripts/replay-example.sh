#!/usr/bin/env bash
# Makes docs/replay-example.gif, the README's example of --gif: a
# breadth-first traversal of docs/sample.ini from vertex 1.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
grafwalk_install_deps build run
grafwalk_build_program
build/src/cli/grafwalk-cli --walk --breadth --from 1 --delay 700 \
  --gif docs/replay-example.gif docs/sample.ini >/dev/null
echo "wrote docs/replay-example.gif"
