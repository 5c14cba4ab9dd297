#!/usr/bin/env bash
# jukelo-check.exe under Wine on two game folders made here, a correct one and
# a broken one, each compared with the Linux check on the same folder: the
# same exit code, the same verdict and the same findings (mark and text of
# every line). jukelo-check.exe lies in each folder and runs without a folder
# argument, as a player starts it.
# Usage: tools/check-under-wine.sh build/win32/jukelo-check.exe [LINUX_JUKELO_SIM]
set -euo pipefail
exe=$(realpath "$1")
sim="${2:-}"
root=$(cd "$(dirname "$0")/.." && pwd)
if [ -z "$sim" ]; then
  for candidate in "$root/build/linux/jukelo-sim" "$root/build/linux-asan/jukelo-sim"; do
    [ -x "$candidate" ] && { sim=$candidate; break; }
  done
fi
[ -n "$sim" ] && [ -x "$sim" ] || {
  echo "FAILED: no Linux jukelo-sim to compare with: build the linux preset first"; exit 1; }

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
# The demo game gives real .mp3 tracks, the radio files and the device art.
XDG_CACHE_HOME="$tmp/cache" "$sim" --headless --frames 1 >/dev/null
demo="$tmp/cache/jukelo/demo-game"
[ -d "$demo/mp3_stations" ] || { echo "FAILED: the demo game was not made in $demo"; exit 1; }

make_game() {  # folder
  cp -r "$demo" "$1"
  rm -f "$1/demo-complete"
  python3 "$root/tools/make-host-exe.py" 100 "$1/host.exe"
  cp "$(dirname "$exe")/jukelo.asi" "$1/jukelo.asi"
  cp "$exe" "$1/jukelo-check.exe"
}
make_game "$tmp/correct"
make_game "$tmp/broken"
broken="$tmp/broken"
python3 "$root/tools/make-host-exe.py" 110 "$broken/host.exe"
mv "$broken/jukelo.asi" "$broken/jukelo (1).asi"
cp "$broken/jukelo (1).asi" "$broken/scripts/jukelo.asi"
first_station=$(ls "$broken/mp3_stations" | head -1)
mkdir "$broken/mp3_stations/$first_station/CD1"
mv "$broken/mp3_stations/$first_station/"*.mp3 "$broken/mp3_stations/$first_station/CD1/"
printf 'x' > "$broken/mp3_stations/$first_station/notes.wav"
printf '[KEYBINDS]\r\nNEXT_TRAK=35\r\n' > "$broken/scripts/jukelo.ini"
printf '[KEYBINDS]\r\nNEXT_TRACK=35\r\n' > "$broken/scripts/jukelo.ini.txt"

fail=0
for game in correct broken; do
  dir="$tmp/$game"
  linux_status=0
  "$sim" check "$dir" --json >"$tmp/$game-linux.json" || linux_status=$?
  wine_status=0
  WINE_PREFIX_DIR=$(dirname "$exe") "$root/tools/run-under-wine.sh" "$dir/jukelo-check.exe" --json \
    </dev/null >"$tmp/$game-wine.json" || wine_status=$?
  if [ "$linux_status" -ne "$wine_status" ]; then
    echo "FAIL: $game: exit code $wine_status under Wine, $linux_status on Linux"; fail=1
  fi
  if ! python3 "$root/tools/compare-check-reports.py" "$tmp/$game-linux.json" "$tmp/$game-wine.json"; then
    echo "FAIL: $game: the reports differ"; fail=1
  else
    echo "ok: $game folder: exit code $wine_status and the same findings on both"
    python3 -c 'import json,sys
for s in json.load(open(sys.argv[1]))["sections"]:
    for l in s["lines"]:
        if l["mark"] != "ok": print("   ", l["mark"] + ":", l["text"])' "$tmp/$game-wine.json"
  fi
done
[ "$(sed -n 's/.*"exitCode": \([0-9]\).*/\1/p' "$tmp/correct-wine.json")" = 0 ] || {
  echo "FAIL: the correct folder is not judged correct"; cat "$tmp/correct-wine.json"; fail=1; }
[ "$(sed -n 's/.*"exitCode": \([0-9]\).*/\1/p' "$tmp/broken-wine.json")" = 1 ] || {
  echo "FAIL: the broken folder is not judged broken"; fail=1; }
exit "$fail"
