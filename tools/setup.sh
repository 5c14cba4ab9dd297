#!/usr/bin/env bash
# Installs what the build, the tests and the previewer need on Debian, when missing.
set -euo pipefail

packages=(
  cmake ninja-build g++ clang pkg-config
  libgtest-dev googletest libbenchmark-dev
  libsndfile1-dev libmpg123-dev libfreetype-dev libpng-dev libsdl2-dev fonts-dejavu-core
  g++-mingw-w64-i686-posix mingw-w64-i686-dev binutils-mingw-w64-i686
  libclang-rt-14-dev
  libtag1-dev  # the tag benchmark's comparison only; nothing else links it
  valgrind     # the memory check of a whole play session
)
win_packages=(wine wine32:i386)

missing=()
for p in "${packages[@]}" "${win_packages[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
echo "setup: installing ${missing[*]}"
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  "${sudo_cmd[@]}" dpkg --add-architecture i386
fi
"${sudo_cmd[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
