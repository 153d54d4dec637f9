#!/usr/bin/env bash
# Drives the real window in a private X server through the largest run a
# 20-arc graph allows (a depth-first path search from 1 to 7 on
# bench/dense.ini, 456 ticks at the default 5 ms pace) and prints the
# process CPU per tick, the ticks per second and the CPU per tick against the
# 5 ms the timer leaves between ticks. What a run costs besides its ticks (the
# press of "Работа" and the finish box) is measured on a one-tick run and
# taken out. Usage: window_bench.sh GRAFWALK [RUNS]
set -euo pipefail

grafwalk=$1
runs=${2:-5}
here=$(cd "$(dirname "$0")" && pwd)
ticks=456

work=$(mktemp -d)
source "$here/../tests/e2e/x11_driver.sh"
trap 'x11_stop; rm -rf "$work"' EXIT

# CPU time of every thread of the program so far, in nanoseconds.
cpu_ns() {
  local sum=0 task on_cpu
  for task in /proc/"$app_pid"/task/*/schedstat; do
    read -r on_cpu _ <"$task" || continue
    sum=$((sum + on_cpu))
  done
  echo "$sum"
}

now_ns() { date +%s%N; }

# Runs the search set up on the window from a press of "Работа" to the
# finish box; sets cpu and wall, in nanoseconds.
measure_run() {
  xdotool mousemove --sync $(x11_at_window 516 283)
  sleep 0.3
  local cpu_before start
  cpu_before=$(cpu_ns)
  start=$(now_ns)
  xdotool click 1
  until xdotool search --onlyvisible --name '^grafwalk$' >/dev/null 2>&1; do
    sleep 0.005
  done
  wall=$(($(now_ns) - start))
  cpu=$(($(cpu_ns) - cpu_before))
  # The box holds back a signal's close; nothing here needs saving.
  kill -KILL "$app_pid"
  wait "$app_pid" 2>/dev/null || true
  app_pid=""
}

x11_start_server
for run in $(seq "$runs"); do
  printf '[Top.X]\nvalue1=100\n[Top.Y]\nvalue1=100\n' >"$work/one.ini"
  x11_start_program "$grafwalk" "$work/one.ini"
  x11_click_window 516 43   # "Обход графа"
  measure_run
  fixed=$cpu

  cp "$here/dense.ini" "$work/dense.ini"
  x11_start_program "$grafwalk" "$work/dense.ini"
  x11_type_into 652 234 7   # "Конечная точка"
  measure_run
  awk -v run="$run" -v cpu=$((cpu - fixed)) -v wall="$wall" -v ticks=$ticks 'BEGIN {
    per_tick = cpu / (ticks - 1) / 1e6
    printf "run %d: %.3f ms CPU per tick, %.0f ticks per second, %.3f of the 5 ms budget\n",
      run, per_tick, ticks / (wall / 1e9), per_tick / 5
  }'
done
