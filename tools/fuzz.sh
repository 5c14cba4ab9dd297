#!/usr/bin/env bash
# Builds every libFuzzer target (clang, ASan, UBSan) and runs each for a
# bounded time. Usage: tools/fuzz.sh [seconds per target]  (default 20).
# Seeds come from fuzz/corpus/<target>/ (read only; new finds go to the build
# folder). A crash leaves its input in build/fuzz/artifacts/<target>/ and fails
# the script; turn that input into a case of the reader's test table.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-20}"
build="$root/build/fuzz"

cmake -S "$root" -B "$build" -G Ninja -DJUKELO_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$build" >/dev/null

status=0
while read -r target; do
  [ -n "$target" ] || continue
  finds="$build/corpus/$target" artifacts="$build/artifacts/$target"
  mkdir -p "$finds" "$artifacts"
  args=(-max_total_time="$seconds" -timeout=5 -rss_limit_mb=512 -malloc_limit_mb=64
        -artifact_prefix="$artifacts/")
  [ -f "$root/fuzz/$target.dict" ] && args+=(-dict="$root/fuzz/$target.dict")
  echo "-- $target"
  (cd "$build" && "./$target" "${args[@]}" "$finds" "$root/fuzz/corpus/$target") >"$build/$target.log" 2>&1 \
    || { status=1; echo "FAILED: $target (log: $build/$target.log, input: $artifacts/)"
         grep -E 'runtime error|^SUMMARY|ERROR: ' "$build/$target.log" | head -n 3 || true; }
  grep -E '^(#[0-9]+ +DONE|Done [0-9]+ runs)' "$build/$target.log" | tail -n 1 || true
done < "$build/fuzz-targets.txt"
exit "$status"
