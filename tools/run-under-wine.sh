#!/usr/bin/env bash
# Runs a Windows test program under Wine in a prefix of the build's own.
#
# Wine runs 32-bit programs through its 32-bit loader. Where the kernel cannot
# execute 32-bit x86 code (some virtual machines), the loader can still run
# under qemu's user-mode emulator (qemu-i386 registered with binfmt_misc), but
# only very slowly: creating the Wine prefix alone takes about half an hour.
# There the run is reported as skipped (exit 77) unless JUKELO_WINE_EMULATED=1
# asks for it.
set -euo pipefail
exe=$(realpath "$1"); shift

emulated=0
if [ -e /proc/sys/fs/binfmt_misc/qemu-i386 ] || ! /lib/ld-linux.so.2 --version >/dev/null 2>&1; then
  emulated=1
fi
if [ "$emulated" = 1 ]; then
  if [ "${JUKELO_WINE_EMULATED:-0}" != 1 ] || ! /lib/ld-linux.so.2 --version >/dev/null 2>&1; then
    echo "SKIPPED: this machine cannot execute 32-bit x86 code natively, so Wine does not run $(basename "$exe") here"
    echo "         (with qemu-i386 registered for 32-bit programs, JUKELO_WINE_EMULATED=1 runs it slowly)"
    exit 77
  fi
  # Wine needs the whole 32-bit address space reserved up front under qemu.
  export QEMU_RESERVED_VA=0xf0000000
fi

export WINEPREFIX="${WINEPREFIX:-$(dirname "$exe")/wineprefix}"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
cd "$(dirname "$exe")"
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  wineboot -i >/dev/null 2>&1 || true
  wineserver -w || true
fi
status=0
wine "$exe" "$@" || status=$?
wineserver -k >/dev/null 2>&1 || true
exit "$status"
