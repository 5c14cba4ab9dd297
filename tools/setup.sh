#!/usr/bin/env bash
# Installs what the build, the tests and the previewer need on Debian, when
# missing, and makes sure this machine can run the 32-bit Windows test programs.
set -euo pipefail

packages=(
  cmake ninja-build g++ clang pkg-config
  libgtest-dev googletest libbenchmark-dev
  libsndfile1-dev libmpg123-dev libfreetype-dev libpng-dev libsdl2-dev fonts-dejavu-core
  nlohmann-json3-dev
  libcli11-dev  # the command line of every program of ours
  # The win32-threads flavour: no posix-threads runtime, whose clock functions
  # would make the Windows programs need a newer Windows than the host's players run.
  g++-mingw-w64-i686-win32 mingw-w64-i686-dev binutils-mingw-w64-i686
  libclang-rt-14-dev
  libtag1-dev  # the tag benchmark's comparison only; nothing else links it
  librsvg2-bin unzip  # the device art; the package check
  python3      # the Windows check test makes its stand-in host program and compares reports
  valgrind     # a frame's instructions (tools/bench.sh); the memory check of a play session
)
# Wine with both loaders: the 64-bit one makes the prefix and runs the
# wineserver natively, the 32-bit one runs our programs. qemu runs the 32-bit
# loader where the kernel cannot.
win_packages=(wine wine64 wine32:i386 qemu-user-static)

sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)

missing=()
for p in "${packages[@]}" "${win_packages[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
if [ ${#missing[@]} -ne 0 ]; then
  echo "setup: installing ${missing[*]}"
  if ! dpkg --print-foreign-architectures | grep -qx i386; then
    "${sudo_cmd[@]}" dpkg --add-architecture i386
  fi
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

. "$(dirname "$0")/qemu-i386.sh"

# 32-bit x86 programs: natively where the kernel runs them, else through
# qemu-i386 registered with binfmt_misc. Debian registers no i386 handler on
# amd64, and the registration does not survive a reboot, so it is made here
# whenever it is missing.
binfmt=/proc/sys/fs/binfmt_misc
if qemu_i386_registered; then
  exit 0
fi
if /lib/ld-linux.so.2 --version >/dev/null 2>&1; then
  exit 0
fi
echo "setup: this kernel does not run 32-bit x86 code; registering qemu-i386 with binfmt_misc"
if [ ! -e "$binfmt/register" ]; then
  "${sudo_cmd[@]}" mount -t binfmt_misc binfmt_misc "$binfmt"
fi
printf '%s' "$qemu_i386_entry" | "${sudo_cmd[@]}" tee "$binfmt/register" >/dev/null
/lib/ld-linux.so.2 --version >/dev/null 2>&1 || {
  echo "setup: 32-bit x86 programs still do not run after registering qemu-i386" >&2
  exit 1
}
