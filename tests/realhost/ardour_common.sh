# Shared steps of the real-host tests, sourced by their scripts (which set -euo pipefail).
#   ardour_setup TOOL...          checks the tools, makes a fresh home and plug-in folder ($work)
#   ardour_scan BUNDLE NAME UID   installs the bundle there and has Ardour's scanner find it
#   ardour_lua SCRIPT             runs a headless session script; its output lands in $ardour_out

ardour_scanner=/usr/lib/ardour7/ardour-vst3-scanner
ardour_realhost=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# Where the session scripts find their shared steps (session_steps.lua).
export ULV_REALHOST_DIR=$ardour_realhost

ardour_setup() {
  local tool
  for tool in ardour7-lua python3 "$ardour_scanner" "$@"; do
    command -v "$tool" > /dev/null || { echo "FAIL: $tool is missing (scripts/install-deps installs it)"; exit 1; }
  done
  # A fresh home per run: Ardour keeps its plug-in cache and settings there.
  work=$(mktemp -d "${TMPDIR:-/tmp}/ulvaren-ardour-XXXXXX")
  trap 'rm -rf "$work"' EXIT
  export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_CACHE_HOME=$work/home/.cache
  export XDG_DATA_HOME=$work/home/.local/share XDG_STATE_HOME=$work/home/.local/state
  export VST3_PATH=$work/vst3
  mkdir -p "$HOME" "$VST3_PATH" "$XDG_CONFIG_HOME/ardour7/export" "$XDG_DATA_HOME/Halvorsk/Shared"
  cp "$ardour_realhost/ulvaren-float.preset" "$XDG_CONFIG_HOME/ardour7/export/"
  # The update check stays off, and would meet only a closed loopback port.
  touch "$XDG_DATA_HOME/Halvorsk/Shared/updates-off"
  export HALVORSK_UPDATES_URL=https://127.0.0.1:9/updates.json
}

ardour_scan() {  # bundle plugin_name class_uid
  local name scan
  name=$(basename "$1" .vst3)
  cp -r "$1" "$VST3_PATH/"
  # The scanner ignores a module that is not strictly older than its cache entry.
  touch -d '-10 seconds' "$VST3_PATH/$name.vst3/Contents/x86_64-linux/$name.so"
  echo "== scan"
  # The scanner's exit code is 0 even when it fails: judge by what it prints and writes.
  scan=$(LD_LIBRARY_PATH=/usr/lib/ardour7 timeout 60 "$ardour_scanner" -v "$VST3_PATH/$name.vst3" 2>&1 || true)
  echo "$scan"
  grep -qF "[Info]: Found Plugin: $2" <<< "$scan" || { echo "FAIL: the scanner did not find $2"; exit 1; }
  grep -rqs "uid=\"$3\"" "$XDG_CACHE_HOME/ardour7/vst" || { echo "FAIL: no cache entry for $3"; exit 1; }
}

# The export preset the session scripts use (ulvaren-float.preset: 32-bit float WAV).
export ULV_EXPORT_PRESET=6f1d3a52-8c1e-4b7a-9e0d-2a4c5b6d7e81

ardour_lua() {  # script; the ULV_* settings come from the caller's environment
  local rc attempt
  # This Ardour version's export crashes now and then on its own (about one run in thirty, with no
  # plug-in in the session at all): a run that dies by a signal is tried again, up to three times.
  for attempt in 1 2 3; do
    rm -rf "$ULV_SESSION_DIR" "$ULV_EXPORT_DIR"
    mkdir -p "$ULV_EXPORT_DIR"
    rc=0
    ardour_out=$(timeout 180 ardour7-lua "$1" < /dev/null 2>&1) || rc=$?
    [ "$rc" -gt 128 ] && [ "$rc" -ne 124 ] || break
    echo "ardour7-lua died with exit code $rc (attempt $attempt); trying again"
  done
  [ "$rc" -eq 0 ] || { echo "$ardour_out"; echo "FAIL: ardour7-lua failed with exit code $rc"; exit 1; }
  echo "$ardour_out" | grep -E "^(PLUGIN|PARAM|EXPORTED|LATENCY|FAIL)" || true
}
