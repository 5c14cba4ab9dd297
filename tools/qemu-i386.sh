# Sourced by setup.sh, run-under-wine.sh and run-under-qemu.sh.

# The binfmt_misc entry that hands 32-bit x86 programs to qemu-i386: the ELF
# header of a 32-bit x86 executable or shared object. With F the kernel opens
# the interpreter at registration, so it is found from every mount namespace.
qemu_i386_magic='\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00'
qemu_i386_mask='\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff'
qemu_i386_entry=":qemu-i386:M::$qemu_i386_magic:$qemu_i386_mask:/usr/bin/qemu-i386-static:F"

# Whether an enabled binfmt_misc entry hands 32-bit x86 programs to qemu-i386.
qemu_i386_registered() {
  local entry
  for entry in /proc/sys/fs/binfmt_misc/*; do
    grep -qx enabled "$entry" 2>/dev/null && grep -qs '^interpreter .*qemu-i386' "$entry" && return 0
  done
  return 1
}

# How this machine runs 32-bit Windows programs under Wine: "under qemu-i386"
# when qemu-i386 is registered (binfmt_misc entries come before the kernel's
# own loader), "natively" when the kernel runs 32-bit code, else nothing.
wine_way() {
  if qemu_i386_registered; then
    echo "under qemu-i386"
  elif /lib/ld-linux.so.2 --version >/dev/null 2>&1; then
    echo "natively"
  fi
}
