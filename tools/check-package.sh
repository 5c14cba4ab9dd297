#!/usr/bin/env bash
# Checks the player's package: the files a player installs are in it, its
# texture dictionary loads in the simulated host and is the very file the
# previewer's demo game uses, and every Windows program in it passes
# tools/check-asi.sh (jukelo.asi also weighs at most 200 KB).
# Usage: tools/check-package.sh dist/jukelo-<version>.zip build/linux/jukelo-sim \
#          build/linux/art/jukelo_iii.txd
set -euo pipefail
zip="$1" sim="$2" previewed="$3"
unzip -l "$zip"
listing=$(unzip -Z1 "$zip")
fail=0
for entry in jukelo.asi jukelo-check.exe models/jukelo_iii.txd mp3_stations/ mp3_stations/README.txt scripts/ README.txt; do
  grep -qx "$entry" <<<"$listing" || { echo "FAIL: $zip lacks $entry"; fail=1; }
done
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
unzip -q "$zip" -d "$tmp"
# The player's README answers what a player asks first; each answer has a
# heading of its own (the package gives its texts Windows line ends).
for heading in "Installing" "The plug-in loader" "Which game version" "Keys (defaults)" \
    "Changing a key" "Does it run?" "When nothing appears" "What Jukelo does not do" \
    "Uninstalling" "Reporting a fault" "Licence" "Changes"; do
  tr -d '\r' <"$tmp/README.txt" | grep -qxF "$heading" ||
    { echo "FAIL: the package's README.txt has no section \"$heading\""; fail=1; }
done
for needle in "scripts\\jukelo.log" "jukelo-check.exe" "F1 to F12" "Page Up" "keypad 0 to 9" "media:" \
    ".m3u8" "short names"; do
  grep -qF "$needle" "$tmp/README.txt" ||
    { echo "FAIL: the package's README.txt never mentions $needle"; fail=1; }
done
if ! textures=$("$sim" txd list "$tmp/models/jukelo_iii.txd"); then
  echo "FAIL: the package's models/jukelo_iii.txd does not load"; fail=1
elif ! grep -q '^jk_2001 ' <<<"$textures"; then
  echo "FAIL: the package's models/jukelo_iii.txd holds no jk_2001: $textures"; fail=1
fi
if ! cmp -s "$tmp/models/jukelo_iii.txd" "$previewed"; then
  echo "FAIL: the package's models/jukelo_iii.txd differs from $previewed"; fail=1
fi
# Every Windows program in the package: no exports, XP's functions only.
mapfile -t programs < <(find "$tmp" -type f \( -iname '*.asi' -o -iname '*.exe' -o -iname '*.dll' \) | sort)
"$(dirname "$0")/check-asi.sh" "${programs[@]}" || fail=1
# A plug-in of its era's size: at most 200 KB.
asi_size=$(stat -c %s "$tmp/jukelo.asi")
if [ "$asi_size" -gt 204800 ]; then
  echo "FAIL: the package's jukelo.asi weighs $asi_size bytes, more than 200 KB"; fail=1
fi
[ "$fail" -eq 0 ] && echo "ok: $zip holds the player's files; jk_2001 loads: $textures"
exit "$fail"
