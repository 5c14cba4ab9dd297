#!/usr/bin/env bash
# Builds and runs every benchmark program of bench/ (one per .cpp file) and
# prints one table of the ratios they report, each the median of a few
# repetitions in CPU time, with its goal where it has one. Then counts the
# instructions of a processed and of a drawn frame on the null host with
# valgrind's callgrind: unlike the ratios these counts repeat exactly.
# Usage: tools/bench.sh [repetitions]  (default 5).
# Every program's whole output is kept in build/linux/bench-results/.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh
repetitions="${1:-5}"

programs=()
for source in bench/*.cpp; do programs+=("$(basename "$source" .cpp)"); done

cmake --preset linux >/dev/null
cmake --build --preset linux --target "${programs[@]}" frame_instructions >/dev/null

results=build/linux/bench-results
rm -rf "$results"
mkdir -p "$results"

status=0
rows="$results/ratios.tsv"
: >"$rows"
for program in "${programs[@]}"; do
  if ! "build/linux/$program" --benchmark_repetitions="$repetitions" \
      --benchmark_report_aggregates_only=true --benchmark_min_time=0.2 \
      --benchmark_color=false >"$results/$program.txt" 2>&1; then
    echo "FAILED: $program (output: $results/$program.txt)"
    status=1
  fi
  # The reporter's ratio lines: "<a> / <b> = <ratio>[  goal at most <g>: met]"
  # (the console table's colour codes taken out first).
  sed -E 's/\x1b\[[0-9;]*m//g' "$results/$program.txt" |
    sed -nE 's|^([^ ]+) +/ +([^ ]+) += ([0-9.]+)( +goal (.*))?$|'"$program"'\t\1 / \2\t\3\t\5|p' \
      >>"$rows"
done

echo "Benchmark ratios (CPU time, median of $repetitions repetitions)"
awk -F'\t' '{ printf "%-16s %-58s %8s  %s\n", $1, $2, $3, $4 }' \
  <(printf 'program\tratio\tvalue\tgoal\n'; cat "$rows")

echo
echo "Instructions per frame of the plug-in on the null host (callgrind)"
out="$results/callgrind.out"
if ! valgrind --tool=callgrind --collect-atstart=no --callgrind-out-file="$out" \
    build/linux/frame_instructions >"$results/frame_instructions.txt" 2>&1; then
  echo "FAILED: frame_instructions (output: $results/frame_instructions.txt)"
  exit 1
fi
# Each dump is named "<scene>|<processed or drawn>|<frames>" and holds the
# instructions of those frames' events.
for ((i = 1; ; ++i)); do
  dump="$out.$i"
  [ -f "$dump" ] || break
  desc=$(sed -n 's/^desc: Trigger: Client Request: //p' "$dump")
  total=$(sed -n 's/^totals: //p' "$dump")
  printf '%s|%s\n' "$desc" "$total"
done | awk -F'|' '
  { if (!($1 in seen)) { seen[$1] = 1; order[++n] = $1 }
    count[$1, $2] = int($4 / $3 + 0.5) }
  END {
    printf "%-40s %12s %12s\n", "scene", "processed", "drawn"
    for (i = 1; i <= n; ++i)
      printf "%-40s %12d %12d\n", order[i], count[order[i], "processed"], count[order[i], "drawn"]
  }'
exit "$status"
