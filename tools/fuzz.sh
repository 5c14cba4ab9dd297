#!/usr/bin/env bash
# Builds the tag-reader fuzz target with clang (libFuzzer, ASan, UBSan) and
# runs it for a bounded time. Usage: tools/fuzz.sh [seconds]  (default 20).
# A crash leaves its input in build/fuzz/artifacts and fails the script; turn
# that input into a test of the tag readers.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-20}"
build="$root/build/fuzz"

cmake -S "$root" -B "$build" -G Ninja -DJUKELO_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$build" --target id3_fuzz >/dev/null

# Seeds made here: a version-3 and a version-4 tag with text frames of each
# encoding, and an ID3v1 tag.
corpus="$build/corpus"
mkdir -p "$corpus" "$build/artifacts"
printf 'ID3\x03\x00\x00\x00\x00\x00\x2aTIT2\x00\x00\x00\x06\x00\x00\x00Hello' \
  > "$corpus/v3-latin1"
printf 'ID3\x04\x00\x00\x00\x00\x00\x20TPE1\x00\x00\x00\x09\x00\x00\x01\xff\xfeA\x00B\x00C\x00' \
  > "$corpus/v4-utf16"
printf 'ID3\x03\x00\x00\x00\x00\x00\x20TALB\x00\x00\x00\x07\x00\x00\x02\x00A\x00B\x00C' \
  > "$corpus/v3-utf16be"
{ printf 'audio'; printf 'TAG%-30s%-30s%-30s' Title Artist Album; head -c 35 /dev/zero; } \
  > "$corpus/v1"

cd "$build"
./id3_fuzz -max_total_time="$seconds" -timeout=5 -rss_limit_mb=512 -malloc_limit_mb=64 \
  -dict="$root/fuzz/id3.dict" -artifact_prefix="$build/artifacts/" "$corpus" 2>&1 | tail -n 5
