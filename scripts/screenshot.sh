#!/usr/bin/env bash
# Makes docs/screenshot.png: the window after a depth-first path search from
# vertex 1 to vertex 10 on docs/sample.ini, in a private X server.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
grafwalk_install_deps build run e2e
grafwalk_build_program

work=$(mktemp -d)
source tests/e2e/x11_driver.sh
trap 'x11_stop; rm -rf "$work"' EXIT

cp docs/sample.ini "$work/sample.ini"
x11_start_server
x11_start_program "$PWD/build/src/ui/grafwalk" "$work/sample.ini"
x11_type_into 652 234 10   # "Конечная точка"
x11_click_window 516 283   # "Работа"
x11_dismiss_message
import -window root "$work/screen.png"
convert "$work/screen.png" -crop "729x421+$window_left+$window_top" +repage docs/screenshot.png
echo "wrote docs/screenshot.png"
