# Sourced by setup.sh and run-under-wine.sh.
# Whether an enabled binfmt_misc entry hands 32-bit x86 programs to qemu-i386.
qemu_i386_registered() {
  local entry
  for entry in /proc/sys/fs/binfmt_misc/*; do
    grep -qx enabled "$entry" 2>/dev/null && grep -qs '^interpreter .*qemu-i386' "$entry" && return 0
  done
  return 1
}
