#!/usr/bin/env bash
# Starts the real program in an X server, draws two vertices and an arc with
# real mouse events, runs a depth-first traversal, reads the picture back from
# the screen and checks the graph file written at the close.
set -euo pipefail

grafwalk=$1

work=$(mktemp -d)
xvfb_pid=""
app_pid=""
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  if [ -s "$work/app.log" ]; then
    echo "--- the program's output:" >&2
    tail -n 40 "$work/app.log" >&2
  fi
  exit 1
}

# Let the server pick a free display and tell us its number.
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  sleep 0.05
done
[ -s "$work/display" ] || fail "Xvfb did not start"
export DISPLAY=":$(head -n 1 "$work/display")"
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
unset QT_QPA_PLATFORM

graph="$work/graph.ini"
"$grafwalk" "$graph" >"$work/app.log" 2>&1 &
app_pid=$!

window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Form1$' | head -n 1) ||
  fail "the window did not appear"
eval "$(xdotool getwindowgeometry --shell "$window")"
left=$X
top=$Y

# Picture coordinates start 8 pixels into the window's client area.
at_picture() { echo $((left + 8 + $1)) $((top + 8 + $2)); }
at_window() { echo $((left + $1)) $((top + $2)); }
settle() { sleep 0.4; }

click_picture() {
  xdotool mousemove --sync $(at_picture "$1" "$2") click "$3"
  settle
}

click_picture 100 100 1
click_picture 200 60 1
xdotool mousemove --sync $(at_picture 101 101) mousedown 3
settle
xdotool mousemove --sync $(at_picture 199 61) mouseup 3
settle

# "Обход графа", then "Работа".
xdotool mousemove --sync $(at_window 516 43) click 1
settle
xdotool mousemove --sync $(at_window 516 283) click 1

box=$(timeout 20 xdotool search --sync --onlyvisible --name '^grafwalk$' | head -n 1) ||
  fail "no message box at the end of the run"
xdotool windowfocus --sync "$box" key Return || xdotool key Return
settle

screen="$work/screen.png"
import -window root "$screen"
colour() {
  local p
  read -r px py <<<"$(at_picture "$1" "$2")"
  convert "$screen" -format "%[fx:int(255*r+.5)],%[fx:int(255*g+.5)],%[fx:int(255*b+.5)]" \
    -crop "1x1+$px+$py" info:
}
expect_colour() {
  local got
  got=$(colour "$1" "$2")
  [ "$got" = "$3" ] || fail "picture ($1, $2) is $got, expected $3 ($4)"
}
expect_colour 100 100 "255,0,255" "start vertex fuchsia"
expect_colour 200 60 "0,255,0" "visited vertex lime"
expect_colour 175 70 "0,0,255" "tree arc blue"
expect_colour 125 89 "0,0,255" "tree arc 3 pixels wide"
expect_colour 125 91 "0,0,255" "tree arc 3 pixels wide"
expect_colour 125 93 "255,255,255" "background"
if [ -n "${GRAFWALK_SCREENSHOT:-}" ]; then
  convert "$screen" -crop "729x353+$left+$top" +repage "$GRAFWALK_SCREENSHOT"
fi

# SIGTERM, as at the end of a desktop session, closes the window and saves.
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
