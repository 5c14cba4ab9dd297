#!/usr/bin/env bash
# The product exports nothing and imports from system DLLs only.
set -euo pipefail
asi="$1"
dump=$(i686-w64-mingw32-objdump -p "$asi")
fail=0
if grep -q '^\[Ordinal/Name Pointer\] Table' <<<"$dump" && \
   grep -A1 '^\[Ordinal/Name Pointer\] Table' <<<"$dump" | grep -q '\['; then
  echo "FAIL: $asi exports symbols:"; grep -A20 'Ordinal/Name Pointer' <<<"$dump"; fail=1
fi
system_dlls='^(kernel32|user32|msvcrt|advapi32|ntdll|gdi32|shell32|ole32|ws2_32)\.dll$'
while read -r dll; do
  if ! grep -qiE "$system_dlls" <<<"$dll"; then echo "FAIL: imports non-system DLL $dll"; fail=1; fi
done < <(sed -n 's/^\s*DLL Name: //p' <<<"$dump")
if [ "$fail" -eq 0 ]; then
  echo "ok: no exports; imports: $(sed -n 's/^\s*DLL Name: //p' <<<"$dump" | tr '\n' ' ')"
fi
exit "$fail"
