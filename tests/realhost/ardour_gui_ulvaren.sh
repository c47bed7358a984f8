#!/usr/bin/env bash
# Ulvaren's editor in Ardour 7's own GUI, the picture of the editor as a user sees it, at work.
# Ardour's scanner finds the module; a headless session script makes a session with Ulvaren on a
# track that plays the dummy backend's pink noise through a resonance, whose plug-in window is
# then marked open; Ardour's GUI opens that session on a 1920 x 1200
# virtual X server (room for Ardour and a 1.5x editor), all of it inside a network namespace
# without a route, so nothing can leave the machine. A prepared private configuration keeps
# Ardour's first-run and engine dialogs away, and -a its announcements. The editor is captured
# as PNG into OUT_DIR and checked; a click on the SMOOTHER pill must dim the section.
#   ardour_gui_ulvaren.sh BUNDLE OUT_DIR
set -euo pipefail

bundle=$1
out_dir=$2
here=$(cd "$(dirname "$0")" && pwd)
source "$here/ardour_common.sh"

ardour_setup ardour xdotool xwd xwininfo Xvfb unshare
ardour_scan "$bundle" Ulvaren F2AEE70D00DE4F4E486C766B486C556C
# Ardour 7's mark that its first-run setup was done, and its settings: the dummy backend offered,
# and started at once as the engine last used, on its pink noise device at 48 kHz.
touch "$XDG_CONFIG_HOME/ardour7/.a7"
cp "$here/ardour_gui_config/config" "$XDG_CONFIG_HOME/ardour7/"

echo "== session"
ULV_SESSION_DIR=$work/session ULV_EXPORT_DIR=$work/no-export ardour_lua "$here/gui_session.lua"
grep -qxF SAVED <<< "$ardour_out" || { echo "$ardour_out"; echo "FAIL: no session saved"; exit 1; }
session=$(find "$work/session" -maxdepth 1 -name '*.ardour' | head -n 1)
[ -n "$session" ] || { echo "FAIL: no session file"; exit 1; }
python3 "$here/ardour_gui.py" open-plugin-window "$session" Track Ulvaren

echo "== GUI"
mkdir -p "$out_dir"
rm -f "$out_dir"/ardour_ulvaren*
# A namespace of its own needs root, or a user namespace that maps the user to root.
isolate=(unshare -n)
[ "$(id -u)" -eq 0 ] || isolate=(unshare -r -n)
"${isolate[@]}" bash "$here/../x11/run_with_xvfb.sh" --screen 1920x1200 24 \
  bash "$here/ardour_gui_steps.sh" "$session" "$out_dir" "$work/ardour-gui.log"
