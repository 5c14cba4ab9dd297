#!/usr/bin/env bash
# jukelo-check.exe under Wine on game folders made here, one per case a player
# meets, each compared with the Linux check on the same folder: the same exit
# code, the same verdict and the same findings (mark and text of every line).
# jukelo-check.exe lies where the case puts it and runs without a folder
# argument, as a player double-clicks it, started from the folder the case
# names; the Linux check runs as "jukelo-sim check --as-if-in" that folder.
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
sim=$(realpath "$sim")

tmp=$(mktemp -d)
trap 'chmod -R u+w "$tmp"; rm -rf "$tmp"' EXIT
# The demo game gives real .mp3 tracks, the radio files and the device art.
XDG_CACHE_HOME="$tmp/cache" "$sim" --headless --frames 1 >/dev/null
demo="$tmp/cache/jukelo/demo-game"
[ -d "$demo/mp3_stations" ] || { echo "FAILED: the demo game was not made in $demo"; exit 1; }
# The first folder station: the stations folder holds a playlist file too.
first_station=$(find "$demo/mp3_stations" -mindepth 1 -maxdepth 1 -type d -printf '%f\n' | sort | head -1)
a_track=$(ls "$demo/mp3_stations/$first_station" | head -1)

# A library that searches for "*.asi", as a plug-in loader does.
loader() { { head -c 512 "$exe"; printf '*.asi'; } >"$1"; }

make_game() {  # folder: a correct installation with the check in it
  cp -r "$demo" "$1"
  rm -f "$1/demo-complete"
  python3 "$root/tools/make-host-exe.py" 100 "$1/host.exe"
  cp "$(dirname "$exe")/jukelo.asi" "$1/jukelo.asi"
  loader "$1/dinput8.dll"
  cp "$exe" "$1/jukelo-check.exe"
}
# The package as "Extract All" unpacks it: a folder named after the zip.
make_package() {  # folder
  mkdir -p "$1/models" "$1/scripts" "$1/mp3_stations"
  cp "$(dirname "$exe")/jukelo.asi" "$1/"
  cp "$exe" "$1/jukelo-check.exe"
  cp "$demo/models/jukelo_iii.txd" "$1/models/"
}

# Each case: its name, the exit code both checks give, where jukelo-check.exe
# lies and the folder it is started from (both in the case's folder), and
# how the game folder "game" is made.
case_correct() { make_game "$1/game"; }
case_nested() {
  make_game "$1/game"; rm "$1/game/jukelo.asi" "$1/game/jukelo-check.exe"
  make_package "$1/game/jukelo-1.0.0"; mkdir "$1/elsewhere"
}
case_no_game() { make_package "$1/downloads/jukelo-1.0.0"; mkdir "$1/elsewhere"; }
case_log_says_off() {
  make_game "$1/game"
  printf 'Jukelo 1.0.0\r\nhost release: 100 (the game'"'"'s version 1.0)\r\nthe plug-in stays off: the game'"'"'s code at 0x57D690 was changed by another mod: remove that mod or install the game again\r\n  HostMusicService at 0x57D690 already jumps or returns\r\n' \
    >"$1/game/scripts/jukelo.log"
  touch -d '+1 hour' "$1/game/scripts/jukelo.log"
}
case_disabled_copy() { make_game "$1/game"; cp "$1/game/jukelo.asi" "$1/game/scripts/jukelo.asi.off"; }
case_unknown_programs() {  # programs without the release mark
  make_game "$1/game"
  cp "$exe" "$1/game/host.exe"
  cp "$exe" "$1/game/setup.exe"
}
case_no_loader() { make_game "$1/game"; rm "$1/game/dinput8.dll"; }
case_release_110() { make_game "$1/game"; python3 "$root/tools/make-host-exe.py" 110 "$1/game/host.exe"; }
case_station_names() {
  make_game "$1/game"
  # Listed last on both: "Z" and letters the code page lacks.
  mkdir "$1/game/mp3_stations/ZРадио"
  cp "$demo/mp3_stations/$first_station/$a_track" "$1/game/mp3_stations/ZРадио/song.mp3"
  printf 'fLaC' >"$1/game/mp3_stations/$first_station/extra.flac"
  : >"$1/game/mp3_stations/$first_station/empty.mp3"
}
case_settings() {
  make_game "$1/game"
  printf '[KEYBIND]\r\nNEXT_TRACK=PageUp\r\n[LIST_UI]\r\nLIST_MAX_CHARS=-5\r\n[STATION_UI]\r\nSTATION_MAX_CHARS=-3\r\n[keybinds]\r\n' \
    >"$1/game/scripts/jukelo.ini"
  printf '[KEYBINDS]\r\nNEXT_TRACK=PageDown\r\nBROWSE_LIST=m\r\n' >"$1/game/scripts/jukelo.ini.txt"
}

#    name             exit  check lies in            started from
cases="correct          0   game                     game
nested                  1   game/jukelo-1.0.0        game/jukelo-1.0.0
nested                  1   game/jukelo-1.0.0        elsewhere
no_game                 1   downloads/jukelo-1.0.0   elsewhere
log_says_off            1   game                     game
disabled_copy           0   game                     game
unknown_programs        1   game                     game
no_loader               1   game                     game
release_110             1   game                     game
station_names           0   game                     game
settings                0   game                     game"

fail=0
n=0
while read -r name expected lies from; do
  n=$((n + 1))
  dir="$tmp/case$n"
  mkdir -p "$dir"
  "case_$name" "$dir"
  [ -f "$dir/$lies/jukelo-check.exe" ] || cp "$exe" "$dir/$lies/jukelo-check.exe"
  linux_status=0
  (cd "$dir/$from" && "$sim" check --json --as-if-in "$dir/$lies") >"$tmp/$n-linux.json" || linux_status=$?
  wine_status=0
  WINE_PREFIX_DIR=$(dirname "$exe") WINE_RUN_FROM="$dir/$from" \
    "$root/tools/run-under-wine.sh" "$dir/$lies/jukelo-check.exe" --json \
    </dev/null >"$tmp/$n-wine.json" 2>/dev/null || wine_status=$?
  label="$name (check in $lies, started from $from)"
  if [ "$linux_status" -ne "$wine_status" ] || [ "$wine_status" -ne "$expected" ]; then
    echo "FAIL: $label: exit code $wine_status under Wine, $linux_status on Linux, $expected expected"
    fail=1
  fi
  if ! python3 "$root/tools/compare-check-reports.py" "$tmp/$n-linux.json" "$tmp/$n-wine.json"; then
    echo "FAIL: $label: the reports differ"; fail=1
  else
    echo "ok: $label: exit code $wine_status and the same findings on both"
    python3 -c 'import json,sys
report = json.load(open(sys.argv[1]))
for s in report["sections"]:
    for l in s["lines"]:
        if l["mark"] != "ok": print("   ", l["mark"] + ":", l["text"])
print("    verdict:", report["verdict"]["text"])' "$tmp/$n-wine.json"
  fi
done <<<"$cases"

# A folder that is not there is a problem found (1) for both, not bad usage.
missing_linux=0
"$sim" check "$tmp/no such folder" >/dev/null 2>&1 || missing_linux=$?
missing_wine=0
WINE_PREFIX_DIR=$(dirname "$exe") "$root/tools/run-under-wine.sh" "$exe" "$tmp/no such folder" \
  </dev/null >/dev/null 2>&1 || missing_wine=$?
if [ "$missing_linux" -ne 1 ] || [ "$missing_wine" -ne 1 ]; then
  echo "FAIL: a missing folder: exit code $missing_wine under Wine, $missing_linux on Linux, 1 expected"
  fail=1
else
  echo "ok: a missing folder: exit code 1 on both"
fi
exit "$fail"
