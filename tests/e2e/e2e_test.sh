#!/usr/bin/env bash
# Starts the real program in an X server, draws two vertices and an arc with
# real mouse events, runs a depth-first traversal, reads the picture back from
# the screen and checks the graph file written at the close. Then the ways the
# program closes: the close button while a box is open, a signal whose save
# fails, a signal while a box is open, a file another program changed, and a
# file name that is not valid UTF-8.
set -euo pipefail

grafwalk=$1
send_close=$3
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
  convert "$screen" -crop "729x421+$window_left+$window_top" +repage "$GRAFWALK_SCREENSHOT"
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
passed=1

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

# Waits up to five seconds for the program to end and sets status to its exit
# status.
wait_for_exit() {
  for _ in $(seq 100); do
    kill -0 "$app_pid" 2>/dev/null || break
    sleep 0.05
  done
  kill -0 "$app_pid" 2>/dev/null && fail "the program did not end ($1)"
  status=0
  wait "$app_pid" || status=$?
  app_pid=""
}

# The close button with no box open closes the window and saves, as every
# close does; the cases with a box below rely on the request getting through.
graph="$work/plain.ini"
printf '[Top.X]\nvalue1=100\n[Top.Y]\nvalue1=100\n' >"$graph"
x11_start_program "$grafwalk" "$graph"
"$send_close" "$app_window" || fail "the close request could not be sent"
wait_for_exit "close button with no box open"
[ "$status" = 0 ] || fail "the close button exited with $status"
keys=$(grep -c '^value[0-9]*=' "$graph")
[ "$keys" = 80 ] || fail "$keys keys written at the close button, expected 80"
passed=$((passed + 1))

# The close button while "Работа окончена!" is open: Qt would drop the
# request; the window closes and saves once the box has gone.
graph="$work/box.ini"
printf '[Top.X]\nvalue1=100\n[Top.Y]\nvalue1=100\n' >"$graph"
x11_start_program "$grafwalk" "$graph"
x11_click_window 516 43    # "Обход графа"
x11_click_window 516 283   # "Работа"
x11_wait_message
"$send_close" "$app_window"
x11_settle
kill -0 "$app_pid" 2>/dev/null || fail "the close did not wait for the box"
[ "$(grep -c '^value' "$graph")" = 2 ] || fail "the close saved while the box was open"
xdotool windowfocus --sync "$message_box" key Return || xdotool key Return
wait_for_exit "close button while a box was open"
[ "$status" = 0 ] || fail "the close after the box exited with $status"
check Top.X value1 100
keys=$(grep -c '^value[0-9]*=' "$graph")
[ "$keys" = 80 ] || fail "$keys keys written after the box, expected 80"
passed=$((passed + 1))

# SIGTERM whose save fails: a line on standard error, status 1, no box.
graph="$work/none/graph.ini"
x11_start_program "$grafwalk" "$graph"
kill -TERM "$app_pid"
wait_for_exit "SIGTERM with a failing save"
[ "$status" = 1 ] || fail "SIGTERM with a failing save exited with $status, expected 1"
grep -qxF "grafwalk: Unable to write to $graph" "$work/app.log" ||
  fail "no 'Unable to write to' line on standard error"
passed=$((passed + 1))

# SIGTERM while "Работа окончена!" is open, as at log-off with nobody there
# to answer: the box closes by itself, and the window saves and ends.
graph="$work/signal-box.ini"
printf '[Top.X]\nvalue1=100\n[Top.Y]\nvalue1=100\n' >"$graph"
x11_start_program "$grafwalk" "$graph"
x11_click_window 516 43    # "Обход графа"
x11_click_window 516 283   # "Работа"
x11_wait_message
kill -TERM "$app_pid"
wait_for_exit "SIGTERM while a box was open"
[ "$status" = 0 ] || fail "SIGTERM while a box was open exited with $status"
keys=$(grep -c '^value[0-9]*=' "$graph")
[ "$keys" = 80 ] || fail "$keys keys written at SIGTERM during a box, expected 80"
passed=$((passed + 1))

# A file another program changed after the start: the close button asks
# before writing over it, and SIGTERM during that question leaves the file as
# the other program wrote it.
graph="$work/changed.ini"
printf '[Top.X]\nvalue1=100\n[Top.Y]\nvalue1=100\n' >"$graph"
x11_start_program "$grafwalk" "$graph"
printf '; theirs\n[Top.X]\nvalue1=150\n[Top.Y]\nvalue1=100\n' >"$graph"
cp "$graph" "$work/theirs.ini"
"$send_close" "$app_window" || fail "the close request could not be sent"
x11_wait_message
kill -0 "$app_pid" 2>/dev/null || fail "the close did not ask about the changed file"
kill -TERM "$app_pid"
wait_for_exit "SIGTERM during the question about the changed file"
[ "$status" = 1 ] || fail "SIGTERM with a changed file exited with $status, expected 1"
grep -qxF "grafwalk: $graph changed on disk; not written" "$work/app.log" ||
  fail "no 'changed on disk' line on standard error"
cmp -s "$graph" "$work/theirs.ini" || fail "the changed file was written over"
passed=$((passed + 1))

# A file name with the byte 0xFF: its graph is shown and saved back under the
# same name, and no other file appears. The close button closes this one.
mkdir "$work/bytes"
graph="$work/bytes/graph"$'\xff'".ini"
printf '[Top.X]\nvalue1=100\n[Top.Y]\nvalue1=100\n' >"$graph"
x11_start_program "$grafwalk" "$graph"
import -window root "$screen"
expect_colour 100 100 "0,0,255" "the vertex of the 0xFF file"
"$send_close" "$app_window"
wait_for_exit "the 0xFF file"
[ "$status" = 0 ] || fail "closing the 0xFF file exited with $status"
[ "$(ls -A "$work/bytes" | wc -l)" = 1 ] || fail "files in the folder: $(ls -A "$work/bytes")"
check Top.X value1 100
keys=$(grep -c '^value[0-9]*=' "$graph")
[ "$keys" = 80 ] || fail "$keys keys written to the 0xFF file, expected 80"
passed=$((passed + 1))

# The pace panel: at a stored pace of 200 ms a traversal along twenty vertices
# is paused with the button, stepped once with the button and once with the
# right arrow key, and continued with Space to its finish message.
mkdir -p "$XDG_CONFIG_HOME/grafwalk"
printf '[General]\nPace=200\n' >"$XDG_CONFIG_HOME/grafwalk/grafwalk.conf"
graph="$work/pace.ini"
{
  printf '[Top.X]\n'
  for n in $(seq 20); do printf 'value%d=%d\n' "$n" $((n * 20)); done
  printf '[Top.Y]\n'
  for n in $(seq 20); do printf 'value%d=100\n' "$n"; done
  printf '[Arc.TopA]\n'
  for n in $(seq 19); do printf 'value%d=%d\n' "$n" "$n"; done
  printf '[Arc.TopB]\n'
  for n in $(seq 19); do printf 'value%d=%d\n' "$n" $((n + 1)); done
} >"$graph"
visited() {
  import -window root "$screen"
  local n count=0
  for n in $(seq 20); do
    [ "$(colour $((n * 20)) 100)" = "0,255,0" ] && count=$((count + 1))
  done
  echo "$count"
}
x11_start_program "$grafwalk" "$graph"
x11_click_window 516 43    # "Обход графа"
x11_click_window 516 283   # "Работа"
x11_click_window 675 329   # the pause button
first=$(visited)
[ "$first" -ge 1 ] && [ "$first" -le 16 ] || fail "$first vertices visited at the pause"
sleep 0.6
[ "$(visited)" = "$first" ] || fail "the run went on while paused"
x11_click_window 702 329   # the step button
[ "$(visited)" = $((first + 1)) ] || fail "the step button did not make one step"
xdotool windowfocus --sync "$app_window" key Right
x11_settle
[ "$(visited)" = $((first + 2)) ] || fail "the right arrow key did not make one step"
sleep 0.6
[ "$(visited)" = $((first + 2)) ] || fail "the run went on after the steps"
xdotool windowfocus --sync "$app_window" key space
x11_dismiss_message
got=$(visited)
[ "$got" = 19 ] || fail "$got vertices visited at the finish, expected 19"
"$send_close" "$app_window"
wait_for_exit "the paced run"
[ "$status" = 0 ] || fail "closing after the paced run exited with $status"
grep -qx 'Pace=200' "$XDG_CONFIG_HOME/grafwalk/grafwalk.conf" || fail "the stored pace changed"
! grep -q Pace "$graph" || fail "the pace went into the graph file"
passed=$((passed + 1))

echo "end-to-end: $passed passed, 0 failed"
