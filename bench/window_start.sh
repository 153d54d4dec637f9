#!/usr/bin/env bash
# The window's start against a Qt Widgets window with one label and one edit
# (bench/reference_window.cpp), side by side in one private X server: the
# time from the start of the process to the mapping of its window, and its
# resident memory half a second later, the medians of RUNS starts of each,
# taken in turns. grafwalk opens docs/sample.ini, with empty settings.
# Usage: window_start.sh GRAFWALK REFERENCE WINDOW_START [RUNS]
set -euo pipefail

grafwalk=$1
reference=$2
window_start=$3
runs=${4:-15}
here=$(cd "$(dirname "$0")" && pwd)

work=$(mktemp -d)
source "$here/../tests/e2e/x11_driver.sh"
trap 'x11_stop; rm -rf "$work"' EXIT
x11_start_server

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

: >"$work/grafwalk" && : >"$work/reference"
for _ in $(seq "$runs"); do
  cp "$here/../docs/sample.ini" "$work/graph.ini"
  "$window_start" "$grafwalk" "$work/graph.ini" >>"$work/grafwalk"
  "$window_start" "$reference" >>"$work/reference"
done
g_ms=$(cut -d' ' -f1 "$work/grafwalk" | median)
r_ms=$(cut -d' ' -f1 "$work/reference" | median)
g_kb=$(cut -d' ' -f2 "$work/grafwalk" | median)
r_kb=$(cut -d' ' -f2 "$work/reference" | median)
awk -v gm="$g_ms" -v rm="$r_ms" -v gk="$g_kb" -v rk="$r_kb" -v runs="$runs" 'BEGIN {
  printf "Window start against a Qt window with one label and one edit (medians of %d):\n", runs
  printf "%-40s %6.2f  (%.1f ms against %.1f ms; goal <= 1.1)\n", "start to mapped", gm / rm, gm, rm
  printf "%-40s %6.2f  (%d KiB against %d KiB; goal <= 1.05)\n", "resident memory after start", gk / rk, gk, rk
}'
