#!/usr/bin/env bash
# Wine runs the Windows test programs through its 32-bit loader. Some kernels
# (virtual machines among them) cannot execute 32-bit x86 code; there the
# loader runs under qemu's user-mode emulator, registered for i386 programs.
set -euo pipefail

can_run_32bit() { /lib/ld-linux.so.2 --version >/dev/null 2>&1; }

can_run_32bit && exit 0
if [ ! -x /usr/bin/qemu-i386-static ]; then
  echo "enable-32bit: qemu-user-static is missing" >&2; exit 1
fi
if [ ! -e /proc/sys/fs/binfmt_misc/register ]; then
  mount -t binfmt_misc binfmt_misc /proc/sys/fs/binfmt_misc
fi
if [ ! -e /proc/sys/fs/binfmt_misc/qemu-i386 ]; then
  printf '%s' ':qemu-i386:M::\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00:\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff:/usr/bin/qemu-i386-static:F' \
    > /proc/sys/fs/binfmt_misc/register
fi
if can_run_32bit; then
  echo "enable-32bit: 32-bit programs run under qemu-i386"
else
  echo "enable-32bit: this machine cannot run 32-bit programs" >&2; exit 1
fi
