#!/usr/bin/env bash
# Runs a program on a virtual X server of its own: Xvfb picks a free display itself and names it
# once it is ready (-displayfd), so parallel runs never race for a display number.
#   run_with_xvfb.sh [--screen WIDTHxHEIGHT] DEPTH PROGRAM [ARGS...]   (the screen: 1280x1024)
set -uo pipefail
screen=1280x1024
if [ "$1" = "--screen" ]; then
  screen=$2
  shift 2
fi
depth=$1
shift
dir=$(mktemp -d "${TMPDIR:-/tmp}/ulvaren-xvfb-XXXXXX")
# -noreset: the server would otherwise reset, refusing connections for a moment, whenever a
# test closes its last connection.
Xvfb -displayfd 3 -screen 0 "${screen}x$depth" -nolisten tcp -noreset 3> "$dir/display" 2> "$dir/log" &
server=$!
trap 'kill "$server" 2> /dev/null; wait "$server" 2> /dev/null; rm -rf "$dir"' EXIT
for _ in $(seq 1 200); do
  [ -s "$dir/display" ] && break
  kill -0 "$server" 2> /dev/null || { cat "$dir/log"; echo "FAIL: Xvfb did not start"; exit 1; }
  sleep 0.05
done
[ -s "$dir/display" ] || { cat "$dir/log"; echo "FAIL: Xvfb named no display"; exit 1; }
DISPLAY=:$(head -n 1 "$dir/display") "$@"
