#!/usr/bin/env bash
# Sets up everything and runs every test: the sanitizer build, the product and
# the portable tests under Wine, a bounded fuzzing run, and the Linux build last.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh

build() {
  cmake --preset "$1" >/dev/null
  cmake --build --preset "$1"
}

echo "== sanitizer build (ASan + UBSan)"
build linux-asan
ctest --preset linux-asan

echo "== jukelo.asi and the portable tests under Wine"
build win32
ctest --preset win32

if [ -x tools/fuzz.sh ]; then
  echo "== fuzzing every reader of outside input (20 s per target)"
  tools/fuzz.sh 20
fi

echo "== Linux build"
build linux
ctest --preset linux
