#!/usr/bin/env bash
# Ulvaren in a real host: Ardour 7's scanner finds it, and a headless Ardour session lists its 45
# parameters by name, plays the dummy backend's test tone through it into a 32-bit float WAV, and
# learns the latency of Lookahead. The WAV must be stereo, whole, finite and carry the tone.
#   ardour_ulvaren.sh BUNDLE
set -euo pipefail

bundle=$1
here=$(cd "$(dirname "$0")" && pwd)
realhost=$here/../realhost
scanner=/usr/lib/ardour7/ardour-vst3-scanner
for tool in ardour7-lua python3 "$scanner"; do
  command -v "$tool" > /dev/null || { echo "FAIL: $tool is missing (scripts/install-deps installs ardour)"; exit 1; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/ulvaren-ardour-XXXXXX")
trap 'rm -rf "$work"' EXIT
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_CACHE_HOME=$work/home/.cache
export XDG_DATA_HOME=$work/home/.local/share XDG_STATE_HOME=$work/home/.local/state
export VST3_PATH=$work/vst3
mkdir -p "$HOME" "$VST3_PATH" "$XDG_CONFIG_HOME/ardour7/export" "$XDG_DATA_HOME/Halvorsk/Shared"
# The update check stays off, and would meet only a closed loopback port.
touch "$XDG_DATA_HOME/Halvorsk/Shared/updates-off"
export HALVORSK_UPDATES_URL=https://127.0.0.1:9/updates.json

cp -r "$bundle" "$VST3_PATH/"
touch -d '-10 seconds' "$VST3_PATH/Ulvaren.vst3/Contents/x86_64-linux/Ulvaren.so"

echo "== scan"
scan=$(LD_LIBRARY_PATH=/usr/lib/ardour7 timeout 60 "$scanner" -v "$VST3_PATH/Ulvaren.vst3" 2>&1 || true)
echo "$scan"
grep -qF "[Info]: Found Plugin: Ulvaren" <<< "$scan" || { echo "FAIL: the scanner did not find Ulvaren"; exit 1; }
grep -rqs 'uid="F2AEE70D00DE4F4E486C766B486C556C"' "$XDG_CACHE_HOME/ardour7/vst" ||
  { echo "FAIL: no cache entry for Ulvaren's class id"; exit 1; }

cp "$realhost/ulvaren-float.preset" "$XDG_CONFIG_HOME/ardour7/export/"
mkdir -p "$work/export"
echo "== session"
out=$(ULV_SESSION_DIR=$work/session ULV_EXPORT_DIR=$work/export ULV_EXPORT_PRESET=6f1d3a52-8c1e-4b7a-9e0d-2a4c5b6d7e81 \
      timeout 180 ardour7-lua "$here/ardour_session.lua" < /dev/null 2>&1) || { echo "$out"; echo "FAIL: ardour7-lua failed"; exit 1; }
echo "$out" | grep -E "^(PLUGIN|PARAM|EXPORTED|LATENCY|FAIL)" || true

names=("Bypass" "Smoother Active" "Smoother Depth" "Smoother Detail" "Smoother Attack" "Smoother Release")
for n in 1 2 3 4 5 6; do names+=("Node $n Freq" "Node $n Threshold" "Node $n Q" "Node $n On"); done
for n in 1 2 3 4 5 6; do names+=("Node $n Depth"); done
names+=("Width Active" "Width" "Width Mode" "Limiter Active" "Limiter Threshold" "Limiter Ceiling"
        "Limiter True Peak" "Limiter Lookahead" "Limiter Link")
[ "${#names[@]}" -eq 45 ] || { echo "FAIL: the script's own list is wrong"; exit 1; }
expected=("PLUGIN Ulvaren" "EXPORTED" "LATENCY BEFORE 0" "LATENCY 72")
for i in "${!names[@]}"; do expected+=("PARAM $i ${names[$i]}"); done
for line in "${expected[@]}"; do
  grep -qxF "$line" <<< "$out" || { echo "$out"; echo "FAIL: missing '$line'"; exit 1; }
done

wav=$(find "$work/export" -name '*.wav' | head -n 1)
[ -n "$wav" ] || { echo "FAIL: no WAV exported"; exit 1; }
echo "== measure"
python3 - "$realhost/measure_wav.py" "$wav" <<'PY'
import importlib.util, sys
found = importlib.util.spec_from_file_location("measure_wav", sys.argv[1])
m = importlib.util.module_from_spec(found); found.loader.exec_module(m)
r = m.measure(sys.argv[2])
print(r)
checks = [
    ("stereo at 48 kHz", r["channels"] == 2 and r["rate"] == 48000),
    ("two seconds long", r["frames"] == 96000),
    ("no NaN or infinity", r["non_finite"] == [0, 0]),
    ("both channels carry the tone", min(r["peak"]) > 1e-3),
    ("no sample above the -0.3 dB ceiling", max(r["peak"]) <= 10 ** (-0.3 / 20) + 1e-4),
]
failed = [what for what, ok in checks if not ok]
for what, ok in checks:
    print(("ok   " if ok else "FAIL ") + what)
print(f"{len(checks) - len(failed)} passed, {len(failed)} failed")
sys.exit(1 if failed else 0)
PY
