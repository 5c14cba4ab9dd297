#!/usr/bin/env bash
# Checks each Windows program the player's package ships (any number of them:
# jukelo.asi, and any console program beside it): no exports, imports from
# system DLLs only, and every imported function one that Windows XP SP3 has
# (tools/windows-xp-imports.txt). Wine has the newer functions too, so only
# this check notices a program that would not start on XP. Prints each
# program's size and import count.
set -euo pipefail
[ $# -ge 1 ] || { echo "usage: $0 PROGRAM..." >&2; exit 2; }
allowlist="$(dirname "$0")/windows-xp-imports.txt"
allowed=$(grep -v '^\s*\(#\|$\)' "$allowlist" | tr 'A-Z' 'a-z' | awk '{print $1 " " $2}')
system_dlls='^(kernel32|user32|msvcrt|advapi32|ntdll|gdi32|shell32|ole32|ws2_32)\.dll$'
status=0

for program in "$@"; do
  name=$(basename "$program")
  fail=0
  dump=$(i686-w64-mingw32-objdump -p "$program")

  # Entries of the export table are listed as "[   n] name" after its heading.
  exports=$(sed -n '/^\[Ordinal\/Name Pointer\] Table/,/^$/p' <<<"$dump" | grep -E '^\s*\[\s*[0-9]+\]' || true)
  if [ -n "$exports" ]; then
    echo "FAIL: $name exports symbols:"; echo "$exports"; fail=1
  fi
  counts=$(sed -n 's/^\s*Export Address Table\s\+\([0-9a-f]\+\)$/\1/p' <<<"$dump" | head -1)
  if [ -n "$counts" ] && [ "$((16#$counts))" -ne 0 ]; then
    echo "FAIL: $name: export address table holds $((16#$counts)) entries"; fail=1
  fi

  # The import tables: a "DLL Name:" line, then one "hint name" line per
  # function (an import by ordinal shows a number only, and is refused).
  imports=$(awk '/^[ \t]*DLL Name: / { dll = tolower($3); next }
                 /^[ \t]*vma:/ { next }
                 /^[ \t]*$/ { dll = ""; next }
                 dll != "" && NF == 3 && $2 ~ /^[0-9]+$/ { print dll " " $3; next }
                 dll != "" { print dll " #unnamed(" $0 ")" }' <<<"$dump")
  dlls=$(sed -n 's/^\s*DLL Name: //p' <<<"$dump")
  while read -r dll; do
    [ -z "$dll" ] && continue
    if ! grep -qiE "$system_dlls" <<<"$dll"; then echo "FAIL: $name imports non-system DLL $dll"; fail=1; fi
  done <<<"$dlls"
  count=0
  while read -r dll function; do
    [ -z "$dll" ] && continue
    count=$((count + 1))
    key=$(tr 'A-Z' 'a-z' <<<"$dll $function")
    if ! grep -qxF "$key" <<<"$allowed"; then
      echo "FAIL: $name imports $function from $dll, which is not in the Windows XP list ($allowlist)"
      fail=1
    fi
  done <<<"$imports"
  if [ "$count" -eq 0 ]; then echo "FAIL: $name: no imported function found (is it a Windows program?)"; fail=1; fi

  size=$(stat -c %s "$program")
  if [ "$fail" -eq 0 ]; then
    echo "ok: $name: $size bytes, $count imported functions, all in Windows XP; no exports; DLLs: $(tr '\n' ' ' <<<"$dlls")"
  else
    echo "FAIL: $name: $size bytes, $count imported functions"
    status=1
  fi
done
exit "$status"
