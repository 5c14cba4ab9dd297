#!/usr/bin/env bash
# Runs a Windows test program under Wine in a prefix of the build's own.
# Exits 77 (reported as skipped) on a machine that cannot run Wine's 32-bit
# loader natively: some virtual machines' kernels execute no 32-bit x86 code,
# and Wine under a user-mode CPU emulator does not get through its start-up.
set -euo pipefail
exe=$(realpath "$1"); shift

native_32bit() {
  [ ! -e /proc/sys/fs/binfmt_misc/qemu-i386 ] || return 1
  /lib/ld-linux.so.2 --version >/dev/null 2>&1
}
if ! native_32bit; then
  echo "SKIPPED: this machine cannot execute 32-bit x86 programs natively, so Wine cannot run $(basename "$exe")"
  exit 77
fi

export WINEPREFIX="${WINEPREFIX:-$(dirname "$exe")/wineprefix}"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
cd "$(dirname "$exe")"
status=0
wine "$exe" "$@" || status=$?
wineserver -k >/dev/null 2>&1 || true
exit "$status"
