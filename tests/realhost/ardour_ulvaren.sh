#!/usr/bin/env bash
# Ulvaren in a real host. Ardour 7's scanner finds it; headless Ardour sessions on the dummy
# backend then
#   1. list its 45 parameters by name, play the test tone through it with Lookahead on, export a
#      32-bit float WAV (stereo, whole, finite, carrying the tone) and learn the 72-sample latency;
#   2. play pink noise band-limited to 20 kHz and raised 23 dB (more than 12 dB over full scale,
#      as the level run shows) through the Limiter with True Peak on and a -1 dB ceiling: no sample
#      above -1 dBFS, a true peak at most 0.1 dB above the ceiling by ffmpeg's meter, nothing lost
#      or not finite.
#   ardour_ulvaren.sh BUNDLE
set -euo pipefail

bundle=$1
here=$(cd "$(dirname "$0")" && pwd)
source "$here/ardour_common.sh"

ardour_setup ffmpeg
ardour_scan "$bundle" Ulvaren F2AEE70D00DE4F4E486C766B486C556C

out=""
run_session() {  # label device trim_db amp_db params
  echo "== session $1"
  ULV_SESSION_DIR=$work/session-$1 ULV_EXPORT_DIR=$work/export-$1 ULV_DEVICE=$2 ULV_TRIM_DB=$3 ULV_AMP_DB=$4 \
    ULV_PARAMS=$5 ardour_lua "$here/ulvaren_session.lua"
  out=$ardour_out
  grep -qxF "EXPORTED" <<< "$out" || { echo "$out"; echo "FAIL: nothing exported"; exit 1; }
}
wav() { find "$work/export-$1" -name '*.wav' | head -n 1; }
true_peak() {  # ffmpeg's EBU R128 true-peak meter, dBTP
  ffmpeg -hide_banner -nostats -i "$1" -af ebur128=peak=true -f null - 2>&1 |
    awk '/True peak:/ { found = 1 } found && /Peak:/ { print $2; exit }'
}

run_session tone "Sine Wave" 0 "" "43=1"
names=("Bypass" "Smoother Active" "Smoother Depth" "Smoother Detail" "Smoother Attack" "Smoother Release")
for n in 1 2 3 4 5 6; do names+=("Node $n Freq" "Node $n Threshold" "Node $n Q" "Node $n On"); done
for n in 1 2 3 4 5 6; do names+=("Node $n Depth"); done
names+=("Width Active" "Width" "Width Mode" "Limiter Active" "Limiter Threshold" "Limiter Ceiling"
        "Limiter True Peak" "Limiter Lookahead" "Limiter Link")
[ "${#names[@]}" -eq 45 ] || { echo "FAIL: the script's own list is wrong"; exit 1; }
expected=("PLUGIN Ulvaren" "LATENCY BEFORE 0" "LATENCY 72")
for i in "${!names[@]}"; do expected+=("PARAM $i ${names[$i]}"); done
for line in "${expected[@]}"; do
  grep -qxF "$line" <<< "$out" || { echo "$out"; echo "FAIL: missing '$line'"; exit 1; }
done

# The level run: the same noise with Ulvaren's Limiter off, so the export shows the drive.
run_session level "Pink Noise" 20 3 "39=0"
run_session limited "Pink Noise" 20 3 "42=1 41=-1"
level_tp=$(true_peak "$(wav level)")
limited_tp=$(true_peak "$(wav limited)")
[ -n "$level_tp" ] && [ -n "$limited_tp" ] || { echo "FAIL: ffmpeg measured no true peak"; exit 1; }

echo "== measure"
python3 - "$here/measure_wav.py" "$(wav tone)" "$(wav level)" "$(wav limited)" "$level_tp" "$limited_tp" <<'PY'
import importlib.util, sys
found = importlib.util.spec_from_file_location("measure_wav", sys.argv[1])
m = importlib.util.module_from_spec(found); found.loader.exec_module(m)
tone, level, limited = (m.measure(p) for p in sys.argv[2:5])
level_tp, limited_tp = float(sys.argv[5]), float(sys.argv[6])
for name, r in (("tone", tone), ("level", level), ("limited", limited)):
    print(name + ":", r)
print(f"true peak: level {level_tp:+.2f} dBTP, limited {limited_tp:+.2f} dBTP")
ceiling = 10 ** (-1 / 20)
checks = []
for name, r in (("tone", tone), ("limited", limited)):
    checks += [
        (f"{name}: stereo at 48 kHz", r["channels"] == 2 and r["rate"] == 48000),
        (f"{name}: two seconds long", r["frames"] == 96000),
        (f"{name}: no NaN or infinity", r["non_finite"] == [0, 0]),
        (f"{name}: both channels carry sound", min(r["peak"]) > 1e-3),
    ]
checks += [
    ("tone: no sample above the -0.3 dB ceiling", max(tone["peak"]) <= 10 ** (-0.3 / 20) + 1e-6),
    ("level: the noise is driven at least 12 dB over full scale", min(level["peak"]) >= 10 ** (12 / 20)),
    ("limited: no sample above -1 dBFS", max(limited["peak"]) <= ceiling + 1e-6),
    ("limited: true peak at most 0.1 dB above the ceiling", limited_tp <= -1 + 0.1),
]
failed = [what for what, ok in checks if not ok]
for what, ok in checks:
    print(("ok   " if ok else "FAIL ") + what)
print(f"{len(checks) - len(failed)} passed, {len(failed)} failed")
sys.exit(1 if failed else 0)
PY
