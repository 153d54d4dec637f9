#!/usr/bin/env bash
# Installs what building and running need, builds grafwalk and grafwalk-cli in
# build/ and starts the window. With no argument it opens the graph in your
# data folder, ~/.local/share/grafwalk/default.ini, as the menu entry does, so
# that the drawing outlives the build folder; any arguments go to the program
# (a file name opens that file, relative to where you are).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
(
  cd "$root"
  source scripts/deps.sh
  grafwalk_install_deps build run
  grafwalk_build_program
)
if [ $# -eq 0 ]; then
  dir="${XDG_DATA_HOME:-$HOME/.local/share}/grafwalk"
  mkdir -p "$dir"
  set -- "$dir/default.ini"
fi
exec "$root/build/src/ui/grafwalk" "$@"
