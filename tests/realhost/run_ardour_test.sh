#!/usr/bin/env bash
# The test plug-in in a real host: Ardour 7's scanner finds it, and a headless Ardour session
# plays the dummy backend's test tone through it into a 32-bit float WAV, twice (plug-in gain
# 0 dB and -6 dB); the two exports must differ by the plug-in's gain and nothing else. After each
# export the plug-in's latency is switched on, and Ardour must learn the new latency.
#   run_ardour_test.sh BUNDLE PLUGIN_NAME CLASS_UID
set -euo pipefail

bundle=$1
plugin_name=$2
class_uid=$3
here=$(cd "$(dirname "$0")" && pwd)
scanner=/usr/lib/ardour7/ardour-vst3-scanner

for tool in ardour7-lua python3 "$scanner"; do
  command -v "$tool" > /dev/null || { echo "FAIL: $tool is missing (scripts/install-deps installs ardour)"; exit 1; }
done

# A fresh home per run: Ardour keeps its plug-in cache and settings there.
work=$(mktemp -d "${TMPDIR:-/tmp}/ulvaren-ardour-XXXXXX")
trap 'rm -rf "$work"' EXIT
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_CACHE_HOME=$work/home/.cache
export XDG_DATA_HOME=$work/home/.local/share XDG_STATE_HOME=$work/home/.local/state
export VST3_PATH=$work/vst3
mkdir -p "$HOME" "$VST3_PATH" "$XDG_CONFIG_HOME/ardour7/export"
# Keep anything the plug-in might start away from the network.
export HALVORSK_UPDATES_URL=https://127.0.0.1:9/updates.json

name=$(basename "$bundle" .vst3)
cp -r "$bundle" "$VST3_PATH/"
# The scanner ignores a module that is not strictly older than its cache entry.
touch -d '-10 seconds' "$VST3_PATH/$name.vst3/Contents/x86_64-linux/$name.so"

echo "== scan"
# The scanner's exit code is 0 even when it fails: judge by what it prints and writes.
scan=$(LD_LIBRARY_PATH=/usr/lib/ardour7 timeout 60 "$scanner" -v "$VST3_PATH/$name.vst3" 2>&1 || true)
echo "$scan"
grep -qF "[Info]: Found Plugin: $plugin_name" <<< "$scan" || { echo "FAIL: the scanner did not find the plug-in"; exit 1; }
grep -rqs "uid=\"$class_uid\"" "$XDG_CACHE_HOME/ardour7/vst" || { echo "FAIL: no cache entry for $class_uid"; exit 1; }

cp "$here/ulvaren-float.preset" "$XDG_CONFIG_HOME/ardour7/export/"

run_session() {  # label gain_db
  local label=$1 gain=$2 out rc attempt
  # This Ardour version's export crashes now and then on its own (about one run in thirty, with no
  # plug-in in the session at all): a run that dies by a signal is tried again, up to three times.
  for attempt in 1 2 3; do
    rm -rf "$work/session-$label" "$work/export-$label"
    mkdir -p "$work/export-$label"
    echo "== session, gain $gain dB (attempt $attempt)"
    rc=0
    out=$(ULV_SESSION_DIR=$work/session-$label ULV_EXPORT_DIR=$work/export-$label ULV_PLUGIN_NAME=$plugin_name \
          ULV_GAIN_DB=$gain ULV_EXPORT_PRESET=6f1d3a52-8c1e-4b7a-9e0d-2a4c5b6d7e81 \
          timeout 180 ardour7-lua "$here/session.lua" < /dev/null 2>&1) || rc=$?
    [ "$rc" -gt 128 ] && [ "$rc" -ne 124 ] || break
    echo "ardour7-lua died with exit code $rc; trying again"
  done
  [ "$rc" -eq 0 ] || { echo "$out"; echo "FAIL: ardour7-lua failed with exit code $rc"; exit 1; }
  echo "$out" | grep -E "^(PLUGIN|PARAM|EXPORTED|LATENCY|FAIL)" || true
  for expected in "PLUGIN $plugin_name" "PARAM 0 Gain" "PARAM 1 Latency" "PARAM 2 Invert" "PARAM 3 Bypass" \
                  "EXPORTED" "LATENCY BEFORE 0" "LATENCY 75"; do
    grep -qxF "$expected" <<< "$out" || { echo "$out"; echo "FAIL: missing '$expected'"; exit 1; }
  done
}

run_session unity 0
run_session minus6 -6

wav() { find "$work/export-$1" -name '*.wav' | head -n 1; }
unity=$(wav unity)
minus6=$(wav minus6)
[ -n "$unity" ] && [ -n "$minus6" ] || { echo "FAIL: no WAV exported"; exit 1; }

echo "== measure"
python3 - "$here/measure_wav.py" "$unity" "$minus6" <<'PY'
import importlib.util, sys
found = importlib.util.spec_from_file_location("measure_wav", sys.argv[1])
m = importlib.util.module_from_spec(found); found.loader.exec_module(m)
a, b = m.measure(sys.argv[2]), m.measure(sys.argv[3])
print("0 dB:", a)
print("-6 dB:", b)
checks = []
for name, r in (("0 dB", a), ("-6 dB", b)):
    checks += [
        (f"{name}: stereo at 48 kHz", r["channels"] == 2 and r["rate"] == 48000),
        (f"{name}: two seconds long", r["frames"] == 96000),
        (f"{name}: no NaN or infinity", r["non_finite"] == [0, 0]),
        (f"{name}: both channels carry the tone", min(r["peak"]) > 1e-3),
        (f"{name}: channels level alike", abs(r["rms_db"][0] - r["rms_db"][1]) < 0.1),
    ]
for c in range(2):
    drop = a["rms_db"][c] - b["rms_db"][c]
    checks.append((f"channel {c}: the plug-in's -6 dB shows ({drop:.3f} dB)", abs(drop - 6.0) < 0.05))
failed = [what for what, ok in checks if not ok]
for what, ok in checks:
    print(("ok   " if ok else "FAIL ") + what)
print(f"{len(checks) - len(failed)} passed, {len(failed)} failed")
sys.exit(1 if failed else 0)
PY
