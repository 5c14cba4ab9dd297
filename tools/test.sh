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

echo "== the player's package"
cmake --build --preset win32 --target dist

if [ -x tools/fuzz.sh ]; then
  echo "== fuzzing the readers of outside input (bounded)"
  tools/fuzz.sh
fi

echo "== Linux build"
build linux
ctest --preset linux
version=$(sed -n 's/^project(jukelo VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
tools/check-package.sh "dist/jukelo-$version.zip" build/linux/jukelo-sim \
  build/linux/art/jukelo_iii.txd
