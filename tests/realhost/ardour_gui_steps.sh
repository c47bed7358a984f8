#!/usr/bin/env bash
# The GUI part of ardour_gui_ulvaren.sh, run on a virtual X server inside a network namespace of
# its own: Ardour opens the session with Ulvaren's window open and the noise flowing through it;
# the editor is captured, the SMOOTHER pill clicked, the editor captured again, and both captures
# checked.
#   ardour_gui_steps.sh SESSION_FILE OUT_DIR LOG
set -euo pipefail
session=$1
out_dir=$2
log=$3
here=$(cd "$(dirname "$0")" && pwd)

ardour -a -n "$session" > "$log" 2>&1 &
ardour_pid=$!
# What the screen shows when a step fails, for a person to look at.
capture_screen() {
  xwd -root -silent -out "$out_dir/ardour_screen.xwd" && python3 "$here/ardour_gui.py" png "$out_dir/ardour_screen.xwd" "$out_dir/ardour_screen.png" || true
}
stop_ardour() {
  kill "$ardour_pid" 2> /dev/null || return 0
  for _ in $(seq 1 50); do kill -0 "$ardour_pid" 2> /dev/null || return 0; sleep 0.1; done
  kill -9 "$ardour_pid" 2> /dev/null || true
}
trap stop_ardour EXIT

# The plug-in's window: Ardour names it after the track and the plug-in.
window=""
for _ in $(seq 1 180); do
  kill -0 "$ardour_pid" 2> /dev/null || { tail -n 40 "$log"; echo "FAIL: Ardour ended early"; exit 1; }
  window=$(xdotool search --name "^Track: Ulvaren" 2> /dev/null | head -n 1 || true)
  [ -n "$window" ] && break
  sleep 0.5
done
[ -n "$window" ] || { tail -n 40 "$log"; xdotool search --name . getwindowname %@ 2> /dev/null || true
                      capture_screen; echo "FAIL: Ardour showed no window of Ulvaren"; exit 1; }

# Ulvaren's own window inside it, at the design size.
editor=""
for _ in $(seq 1 40); do
  editor=$(xwininfo -tree -id "$window" | awk '$0 ~ /880x628\+/ { print $1; exit }')
  [ -n "$editor" ] && break
  sleep 0.25
done
[ -n "$editor" ] || { xwininfo -tree -id "$window"; capture_screen; echo "FAIL: no 880 x 628 window of the editor"; exit 1; }
echo "editor window $editor in Ardour's window $window"

# The first idle ticks fill the title and the status line; the sound meanwhile the spectrum, the
# CUT readout and the meters.
sleep 2
xwd -id "$editor" -silent -out "$out_dir/ardour_ulvaren.xwd"
xdotool mousemove --window "$editor" 809 123 click 1
sleep 1.5
xwd -id "$editor" -silent -out "$out_dir/ardour_ulvaren_smoother_off.xwd"
python3 "$here/ardour_gui.py" check "$out_dir/ardour_ulvaren.xwd" "$out_dir/ardour_ulvaren_smoother_off.xwd" "$out_dir"
