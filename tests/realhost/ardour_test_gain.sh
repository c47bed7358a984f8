#!/usr/bin/env bash
# The test plug-in in a real host: Ardour 7's scanner finds it, and a headless Ardour session
# plays the dummy backend's test tone through it into a 32-bit float WAV, twice (plug-in gain
# 0 dB and -6 dB); the two exports must differ by the plug-in's gain and nothing else. After each
# export the plug-in's latency is switched on, and Ardour must learn the new latency.
#   ardour_test_gain.sh BUNDLE PLUGIN_NAME CLASS_UID
set -euo pipefail

bundle=$1
plugin_name=$2
class_uid=$3
here=$(cd "$(dirname "$0")" && pwd)
source "$here/ardour_common.sh"

ardour_setup
ardour_scan "$bundle" "$plugin_name" "$class_uid"

run_session() {  # label gain_db
  echo "== session, gain $2 dB"
  ULV_SESSION_DIR=$work/session-$1 ULV_EXPORT_DIR=$work/export-$1 ULV_PLUGIN_NAME=$plugin_name ULV_GAIN_DB=$2 \
    ardour_lua "$here/test_gain_session.lua"
  for expected in "PLUGIN $plugin_name" "PARAM 0 Gain" "PARAM 1 Latency" "PARAM 2 Invert" "PARAM 3 Bypass" \
                  "EXPORTED" "LATENCY BEFORE 0" "LATENCY 75"; do
    grep -qxF "$expected" <<< "$ardour_out" || { echo "$ardour_out"; echo "FAIL: missing '$expected'"; exit 1; }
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
