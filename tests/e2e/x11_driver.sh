# Sourced by scripts that drive the real program in a private X server.
# Needs $work, a scratch folder that the caller removes.

x11_fail() {
  echo "FAIL: $*" >&2
  if [ -s "$work/app.log" ]; then
    echo "--- the program's output:" >&2
    tail -n 40 "$work/app.log" >&2
  fi
  exit 1
}

# Starts Xvfb on a display it picks itself and exports DISPLAY.
x11_start_server() {
  exec 3>"$work/display"
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  local _
  for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.05
  done
  [ -s "$work/display" ] || x11_fail "Xvfb did not start"
  export DISPLAY=":$(head -n 1 "$work/display")"
  export XDG_RUNTIME_DIR="$work/runtime"
  mkdir -p -m 700 "$XDG_RUNTIME_DIR"
  # The program's own settings (the pace) start empty and stay in $work.
  export XDG_CONFIG_HOME="$work/config"
  # And so do the graphs' histories.
  export XDG_DATA_HOME="$work/data"
  unset QT_QPA_PLATFORM
}

# Starts the program on a graph file and waits for its window; sets app_pid,
# app_window (its X window id), window_left and window_top.
x11_start_program() {
  "$1" "$2" >"$work/app.log" 2>&1 &
  app_pid=$!
  local window
  window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Form1$' | head -n 1) ||
    x11_fail "the window did not appear"
  app_window=$window
  local X Y WIDTH HEIGHT SCREEN WINDOW
  eval "$(xdotool getwindowgeometry --shell "$window")"
  window_left=$X
  window_top=$Y
}

x11_stop() {
  [ -n "${app_pid:-}" ] && kill "$app_pid" 2>/dev/null || true
  [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null || true
}

x11_settle() { sleep 0.4; }

# Screen coordinates of a point of the picture, and of the window.
x11_at_picture() { echo $((window_left + 8 + $1)) $((window_top + 8 + $2)); }
x11_at_window() { echo $((window_left + $1)) $((window_top + $2)); }

x11_click_picture() {
  xdotool mousemove --sync $(x11_at_picture "$1" "$2") click "$3"
  x11_settle
}

x11_drag_picture() {
  xdotool mousemove --sync $(x11_at_picture "$1" "$2") mousedown "$5"
  x11_settle
  xdotool mousemove --sync $(x11_at_picture "$3" "$4") mouseup "$5"
  x11_settle
}

x11_click_window() {
  xdotool mousemove --sync $(x11_at_window "$1" "$2") click 1
  x11_settle
}

# Replaces the text of the edit under a point of the window.
x11_type_into() {
  xdotool mousemove --sync $(x11_at_window "$1" "$2") click --repeat 3 1
  xdotool key ctrl+a BackSpace type "$3"
  x11_settle
}

# Waits for the message box and sets message_box to its X window id.
x11_wait_message() {
  message_box=$(timeout 20 xdotool search --sync --onlyvisible --name '^grafwalk$' | head -n 1) ||
    x11_fail "no message box"
}

# Waits for the message box and closes it with Enter.
x11_dismiss_message() {
  x11_wait_message
  xdotool windowfocus --sync "$message_box" key Return || xdotool key Return
  x11_settle
}
