#!/usr/bin/env bash
# Checks the player's package: the files a player installs are in it, and its
# texture dictionary loads in the simulated host and is the very file the
# previewer's demo game uses.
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
if ! textures=$("$sim" txd list "$tmp/models/jukelo_iii.txd"); then
  echo "FAIL: the package's models/jukelo_iii.txd does not load"; fail=1
elif ! grep -q '^jk_2001 ' <<<"$textures"; then
  echo "FAIL: the package's models/jukelo_iii.txd holds no jk_2001: $textures"; fail=1
fi
if ! cmp -s "$tmp/models/jukelo_iii.txd" "$previewed"; then
  echo "FAIL: the package's models/jukelo_iii.txd differs from $previewed"; fail=1
fi
[ "$fail" -eq 0 ] && echo "ok: $zip holds the player's files; jk_2001 loads: $textures"
exit "$fail"
