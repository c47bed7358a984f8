#!/usr/bin/env bash
# Instructions a frame of a bench_editor case, counted by callgrind (quiet machines or not): the
# frames are run twice, a few and many, collecting inside IGraphics::DrawFrame only, and the
# difference is divided by the difference in frames, so the case's first full frame drops out.
#   callgrind_frames.sh BENCH_EDITOR CASE...      (CASE: a benchmark name such as display_1)
set -euo pipefail
bench=$1
shift
dir=$(mktemp -d "${TMPDIR:-/tmp}/ulvaren-callgrind-XXXXXX")
trap 'rm -rf "$dir"' EXIT

# Instructions inside DrawFrame and its calls, for one run of the case.
run() {
  local case=$1 seconds=$2 out="$dir/$1.$2"
  valgrind --tool=callgrind --toggle-collect='iplug::igraphics::IGraphics::DrawFrame()' \
    --callgrind-out-file="$out" "$bench" --benchmark_filter="/${case}/" --benchmark_min_time="$seconds" \
    > "$dir/log" 2>&1
  local total calls
  total=$(callgrind_annotate "$out" 2> /dev/null | awk '/PROGRAM TOTALS/ { gsub(",", "", $1); print $1 }')
  # The callers' lines of DrawFrame, each with its count of calls: "(42x)".
  calls=$(callgrind_annotate --inclusive=yes --tree=caller "$out" 2> /dev/null |
    awk '/^ *[0-9,]+ .*< / { pending = pending " " $0; next }
         /\* .*IGraphics::DrawFrame\(\)/ && !done { print pending; done = 1 }
         /^$/ { pending = "" }' |
    grep -o '([0-9,]*x)' | tr -d '(),x' | awk '{ n += $1 } END { print n + 0 }')
  echo "$total $calls"
}

printf '%-22s %14s\n' case 'Ir per frame'
for case in "$@"; do
  read -r few fewFrames < <(run "$case" 0.05)
  read -r many manyFrames < <(run "$case" 1)
  if [ "$manyFrames" -le "$fewFrames" ]; then
    echo "$case: no frames to compare" >&2
    exit 1
  fi
  printf '%-22s %14d\n' "$case" $(((many - few) / (manyFrames - fewFrames)))
done
