#!/usr/bin/env bash
# Instructions a frame of a bench_editor case, counted by callgrind (quiet machines or not):
# collecting inside IGraphics::DrawFrame only, with a dump after every frame, so each dump holds
# one frame. The median over the frames leaves out the first full frame of each set-up (Google
# Benchmark sets a case up again for each of its runs), which a difference of totals does not.
#   callgrind_frames.sh BENCH_EDITOR CASE...      (CASE: a benchmark name such as display_1)
#   CALLGRIND_SECONDS=2 callgrind_frames.sh ...   (the benchmark's minimum time; default 1)
set -euo pipefail
bench=$1
shift
seconds=${CALLGRIND_SECONDS:-1}
dir=$(mktemp -d "${TMPDIR:-/tmp}/ulvaren-callgrind-XXXXXX")
trap 'rm -rf "$dir"' EXIT

printf '%-22s %14s %8s\n' case 'Ir per frame' frames
for case in "$@"; do
  rm -f "$dir"/out*
  valgrind --tool=callgrind --toggle-collect='iplug::igraphics::IGraphics::DrawFrame()' \
    --dump-after='iplug::igraphics::IGraphics::DrawFrame()' --callgrind-out-file="$dir/out" "$bench" \
    --benchmark_filter="/${case}/" --benchmark_min_time="$seconds" > "$dir/log" 2>&1
  # Each numbered dump is one frame ("totals: N"); the last, unnumbered, what came after.
  read -r median frames < <(cat "$dir"/out.* 2> /dev/null | awk '/^totals:/ { print $2 }' | sort -n |
    awk '{ v[NR] = $1 } END { if (NR == 0) print 0, 0; else print v[int((NR + 1) / 2)], NR }')
  if [ "$frames" -lt 3 ]; then
    echo "$case: too few frames ($frames); raise CALLGRIND_SECONDS" >&2
    exit 1
  fi
  printf '%-22s %14d %8d\n' "$case" "$median" "$frames"
done
