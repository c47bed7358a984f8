#!/usr/bin/env bash
# Runs a program on a virtual X server of its own: Xvfb picks a free display itself and names it
# once it is ready (-displayfd), so parallel runs never race for a display number.
#   run_with_xvfb.sh [--screen WIDTHxHEIGHT] [--xft-dpi DPI] DEPTH PROGRAM [ARGS...]
# The screen is 1280x1024 unless given. --xft-dpi merges "Xft.dpi: DPI" into the server's
# resources before the program starts, as a scaled desktop does, and tells the program the
# resolution in XFT_DPI.
set -uo pipefail
screen=1280x1024
dpi=""
while [ $# -gt 0 ]; do
  case "$1" in
    --screen) screen=$2; shift 2 ;;
    --xft-dpi) dpi=$2; shift 2 ;;
    *) break ;;
  esac
done
depth=$1
shift
dir=$(mktemp -d "${TMPDIR:-/tmp}/ulvaren-xvfb-XXXXXX")
# -noreset: the server would otherwise reset, refusing connections for a moment and forgetting
# its resources, whenever a client (a test, or xrdb below) closes the last connection.
Xvfb -displayfd 3 -screen 0 "${screen}x$depth" -nolisten tcp -noreset 3> "$dir/display" 2> "$dir/log" &
server=$!
trap 'kill "$server" 2> /dev/null; wait "$server" 2> /dev/null; rm -rf "$dir"' EXIT
for _ in $(seq 1 200); do
  [ -s "$dir/display" ] && break
  kill -0 "$server" 2> /dev/null || { cat "$dir/log"; echo "FAIL: Xvfb did not start"; exit 1; }
  sleep 0.05
done
[ -s "$dir/display" ] || { cat "$dir/log"; echo "FAIL: Xvfb named no display"; exit 1; }
export DISPLAY=:$(head -n 1 "$dir/display")
if [ -n "$dpi" ]; then
  command -v xrdb > /dev/null || { echo "FAIL: xrdb is missing (Debian's x11-xserver-utils)"; exit 1; }
  # -nocpp: the line needs no preprocessor, and none need be installed.
  printf 'Xft.dpi:\t%s\n' "$dpi" | xrdb -nocpp -merge || { echo "FAIL: xrdb could not set Xft.dpi"; exit 1; }
  export XFT_DPI=$dpi
fi
"$@"
