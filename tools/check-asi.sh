#!/usr/bin/env bash
# The product exports nothing and imports from system DLLs only.
set -euo pipefail
asi="$1"
dump=$(i686-w64-mingw32-objdump -p "$asi")
fail=0

# Entries of the export table are listed as "[   n] name" after its heading.
exports=$(sed -n '/^\[Ordinal\/Name Pointer\] Table/,/^$/p' <<<"$dump" | grep -E '^\s*\[\s*[0-9]+\]' || true)
if [ -n "$exports" ]; then
  echo "FAIL: $asi exports symbols:"; echo "$exports"; fail=1
fi
counts=$(sed -n 's/^\s*Export Address Table\s\+\([0-9a-f]\+\)$/\1/p' <<<"$dump" | head -1)
if [ -n "$counts" ] && [ "$((16#$counts))" -ne 0 ]; then
  echo "FAIL: export address table holds $((16#$counts)) entries"; fail=1
fi

system_dlls='^(kernel32|user32|msvcrt|advapi32|ntdll|gdi32|shell32|ole32|ws2_32)\.dll$'
imports=$(sed -n 's/^\s*DLL Name: //p' <<<"$dump")
while read -r dll; do
  [ -z "$dll" ] && continue
  if ! grep -qiE "$system_dlls" <<<"$dll"; then echo "FAIL: imports non-system DLL $dll"; fail=1; fi
done <<<"$imports"
[ "$fail" -eq 0 ] && echo "ok: no exports; imports: $(tr '\n' ' ' <<<"$imports")"
exit "$fail"
