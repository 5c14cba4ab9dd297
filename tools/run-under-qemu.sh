#!/usr/bin/env bash
# Runs a Windows test program under Wine with the 32-bit code emulated by
# qemu-i386, also on a machine whose kernel runs 32-bit code natively, so the
# emulated way stays working wherever the tests run. The program runs in a
# user and mount namespace of its own with a binfmt_misc of its own, where
# qemu-i386 is registered; nothing outside the namespace changes. Where the
# kernel allows no such namespace, the run says so and exits 3.
set -euo pipefail
here=$(dirname "$(realpath "$0")")
. "$here/qemu-i386.sh"

[ -x /usr/bin/qemu-i386-static ] || { echo "qemu-i386 could not be used: /usr/bin/qemu-i386-static is not installed" >&2; exit 3; }
command -v unshare >/dev/null || { echo "qemu-i386 could not be used: unshare is not installed" >&2; exit 3; }

# Inside: a fresh binfmt_misc (kernel 6.7 and later give each user namespace
# its own), qemu-i386 registered there, then the ordinary Wine run.
inside='
set -e
binfmt=/proc/sys/fs/binfmt_misc
mount -t binfmt_misc binfmt_misc "$binfmt" 2>/dev/null || { echo "qemu-i386 could not be used: binfmt_misc cannot be mounted in a user namespace on this kernel" >&2; exit 3; }
printf "%s" "$QEMU_I386_ENTRY" > "$binfmt/register" 2>/dev/null || { echo "qemu-i386 could not be used: binfmt_misc takes no entry in a user namespace on this kernel" >&2; exit 3; }
exec "$RUN_UNDER_WINE" "$@"
'
export QEMU_I386_ENTRY="$qemu_i386_entry" RUN_UNDER_WINE="$here/run-under-wine.sh"
status=0
unshare --user --map-root-user --mount bash -c "$inside" inside "$@" || status=$?
if [ "$status" -ne 0 ] && ! unshare --user --map-root-user --mount true 2>/dev/null; then
  echo "qemu-i386 could not be used: this machine allows no user and mount namespace" >&2
  exit 3
fi
exit "$status"
