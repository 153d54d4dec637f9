#!/usr/bin/env bash
# Starts the real program in an X server, draws two vertices and an arc with
# real mouse events, runs a depth-first traversal, reads the picture back from
# the screen and checks the graph file written at the close.
set -euo pipefail

grafwalk=$1
here=$(cd "$(dirname "$0")" && pwd)

work=$(mktemp -d)
source "$here/x11_driver.sh"
trap 'x11_stop; rm -rf "$work"' EXIT
fail() { x11_fail "$@"; }

x11_start_server
graph="$work/graph.ini"
x11_start_program "$grafwalk" "$graph"

x11_click_picture 100 100 1
x11_click_picture 200 60 1
x11_drag_picture 101 101 199 61 3
x11_click_window 516 43    # "Обход графа"
x11_click_window 516 283   # "Работа"
x11_dismiss_message

screen="$work/screen.png"
colour() {
  local p
  read -r px py <<<"$(x11_at_picture "$1" "$2")"
  convert "$screen" -format "%[fx:int(255*r+.5)],%[fx:int(255*g+.5)],%[fx:int(255*b+.5)]" \
    -crop "1x1+$px+$py" info:
}
expect_colour() {
  local got
  got=$(colour "$1" "$2")
  [ "$got" = "$3" ] || fail "picture ($1, $2) is $got, expected $3 ($4)"
}
# A slow machine may still be repainting after the message closed.
for _ in $(seq 40); do
  import -window root "$screen"
  [ "$(colour 100 100)" = "255,0,255" ] && break
  sleep 0.25
done
expect_colour 100 100 "255,0,255" "start vertex fuchsia"
expect_colour 200 60 "0,255,0" "visited vertex lime"
expect_colour 175 70 "0,0,255" "tree arc blue"
expect_colour 125 89 "0,0,255" "tree arc 3 pixels wide"
expect_colour 125 91 "0,0,255" "tree arc 3 pixels wide"
expect_colour 125 93 "255,255,255" "background"
if [ -n "${GRAFWALK_SCREENSHOT:-}" ]; then
  convert "$screen" -crop "729x353+$window_left+$window_top" +repage "$GRAFWALK_SCREENSHOT"
fi

# SIGTERM, as at log-off or shutdown, closes the window and saves.
kill -TERM "$app_pid"
for _ in $(seq 100); do
  kill -0 "$app_pid" 2>/dev/null || break
  sleep 0.05
done
kill -0 "$app_pid" 2>/dev/null && fail "the program did not close"
wait "$app_pid" || fail "the program exited with an error"
app_pid=""

[ -f "$graph" ] || fail "no graph file was written"
keys=$(grep -c '^value[0-9]*=' "$graph")
[ "$keys" = 80 ] || fail "$keys keys written, expected 80"
value() { awk -v s="[$1]" -v k="$2" '$0==s{on=1;next} /^\[/{on=0} on && index($0,k"=")==1 {print substr($0,length(k)+2)}' "$graph"; }
check() {
  local got
  got=$(value "$1" "$2")
  [ "$got" = "$3" ] || fail "$1 $2 is '$got', expected '$3'"
}
check Top.X value1 100
check Top.Y value1 100
check Top.X value2 200
check Top.Y value2 60
check Top.X value3 0
check Arc.TopA value1 1
check Arc.TopB value1 2
check Arc.TopA value2 0
check Arc.TopB value20 0
echo "end-to-end: 1 passed, 0 failed"
