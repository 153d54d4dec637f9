#!/usr/bin/env bash
# Installs what is missing, builds grafwalk and starts it. With no argument it
# opens default.ini beside the executable; any arguments go to the program.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
grafwalk_install_deps
grafwalk_build_program
exec build/src/ui/grafwalk "$@"
