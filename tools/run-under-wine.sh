#!/usr/bin/env bash
# Runs a Windows test program under Wine, in a prefix of the build folder's own
# that the first run makes.
#
# Our programs are 32-bit. Wine's 32-bit loader runs them natively where the
# kernel executes 32-bit x86 code, and under qemu-i386 (registered with
# binfmt_misc by tools/setup.sh) where it does not; the prefix is a 64-bit one
# made by the native 64-bit loader either way. A run that cannot start fails
# and says why.
set -euo pipefail
exe=$(realpath "$1"); shift
build_dir=$(dirname "$exe")
# The prefix lives in the program's folder unless WINE_PREFIX_DIR names the
# build folder of a program run from elsewhere (a game folder of a test).
prefix_dir=${WINE_PREFIX_DIR:-$build_dir}

fail() {
  echo "FAILED: $(basename "$exe") cannot run under Wine: $*" >&2
  exit 1
}

. "$(dirname "$0")/qemu-i386.sh"

wine64_loader=/usr/lib/wine/wine64
command -v wine >/dev/null || fail "wine is not installed (tools/setup.sh installs it)"
[ -x "$wine64_loader" ] || fail "wine64 is not installed (tools/setup.sh installs it)"

if qemu_i386_registered; then
  # Debian's Wine reserves the address space above 0x7FFE0000 at every process
  # start in 64 KiB steps, and qemu makes each step a slow scan of what it has
  # reserved. With just over 2 GiB reserved (0x80000000 is too little for
  # Wine's shared user data) there is almost nothing left to walk; programs
  # get the 2 GiB 32-bit Windows gives them.
  export QEMU_RESERVED_VA=0x81000000
elif ! /lib/ld-linux.so.2 --version >/dev/null 2>&1; then
  fail "this kernel does not run 32-bit x86 code and qemu-i386 is not registered with binfmt_misc (tools/setup.sh registers it)"
fi

export WINEPREFIX="$prefix_dir/wineprefix"
export WINEDEBUG=-all
# A program that crashes ends with its exception code; no debugger starts
# (under qemu-i386 one that starts can take the parent program down with it).
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d;winedbg.exe=d"
# The tests expect Windows-1252 as the ANSI code page, which Wine derives from
# the locale.
export LANG=C.UTF-8 LC_ALL=C.UTF-8

# One prefix per build folder, made once; a run that finds it half made (an
# interrupted first run) makes it again. The lock keeps parallel runs from
# making it twice.
exec 9>"$prefix_dir/wineprefix.lock"
flock 9
if [ ! -f "$WINEPREFIX/.made" ]; then
  rm -rf "$WINEPREFIX"
  log="$prefix_dir/wineprefix.log"
  echo "making the Wine prefix $WINEPREFIX" >&2
  if ! WINEARCH=win64 "$wine64_loader" wineboot -i >"$log" 2>&1 || ! wineserver -w; then
    cat "$log" >&2
    fail "making the Wine prefix failed"
  fi
  touch "$WINEPREFIX/.made"
fi
flock -u 9
exec 9>&-

# WINE_RUN_FROM: the folder the program is started from (a player starting
# the check from another folder than its own).
cd "${WINE_RUN_FROM:-$build_dir}"
# On stderr: the program's own output stays what it prints (a report read
# back as JSON).
echo "running $(basename "$exe") under Wine, 32-bit code $(wine_way)" >&2
status=0
wine "$exe" "$@" || status=$?
wineserver -w || true
exit "$status"
