#!/usr/bin/env bash
# Runs a Windows test program under Wine in a prefix of the build's own.
set -euo pipefail
exe=$(realpath "$1"); shift
export WINEPREFIX="${WINEPREFIX:-$(dirname "$exe")/wineprefix}"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
# Under qemu's user-mode emulator Wine needs the whole 32-bit address space
# reserved up front to place its shared pages; natively this has no effect.
export QEMU_RESERVED_VA=0xf0000000
cd "$(dirname "$exe")"
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  wineboot -i >/dev/null 2>&1 || true
  wineserver -w || true
fi
status=0
wine "$exe" "$@" || status=$?
wineserver -k >/dev/null 2>&1 || true
exit "$status"
