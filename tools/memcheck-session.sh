#!/usr/bin/env bash
# A whole play session of the previewer on its demo game under valgrind
# memcheck: stations stepped both ways, the playlist station played, next and
# previous track, the list opened, moved and chosen, shuffle, pause on and
# off, volume, two reloads, tracks played to their end, 600 frames. Fails on
# any memcheck error or any block definitely lost.
# Usage: tools/memcheck-session.sh JUKELO_SIM WORK_DIR
set -euo pipefail

sim="$1"
work="$2"
mkdir -p "$work"
export XDG_CACHE_HOME="$work/cache"

# The demo game is built outside valgrind: making it is the previewer's work,
# not the session's.
"$sim" --headless --frames 1 >/dev/null

# The demo game has three folder stations and a playlist station, so 0 to 3
# are the player's, 4 to 12 radio and 13 Radio Off, where the player starts.
# Tracks last 4 s (120 frames).
cat >"$work/session.script" <<'SCRIPT'
10 down 1
11 up 1
30 down PageDown
31 up PageDown
50 down PageUp
51 up PageUp
70 down L
71 up L
80 down Down
81 up Down
90 down Down
91 up Down
100 down Up
101 up Up
110 down Right
111 up Right
120 down Right
121 up Right
130 down Left
131 up Left
140 down Enter
141 up Enter
160 down S
161 up S
170 down PageDown
171 up PageDown
180 down S
181 up S
200 pause on
230 pause off
250 down num+
251 up num+
260 down num+
261 up num+
270 down num-
271 up num-
290 down lctrl
291 up lctrl
310 down L
311 up L
320 down Left
321 up Left
330 down Left
331 up Left
340 down Left
341 up Left
350 down Right
351 up Right
360 down Right
361 up Right
370 down Right
371 up Right
380 down Enter
381 up Enter
400 down 5
401 up 5
420 down 4
421 up 4
440 down 3
441 up 3
500 down lctrl
501 up lctrl
520 down PageDown
521 up PageDown
SCRIPT

log="$work/memcheck.log"
status=0
valgrind --tool=memcheck --error-exitcode=99 --leak-check=full --show-leak-kinds=definite \
  --errors-for-leak-kinds=definite --log-file="$log" \
  "$sim" --headless --frames 600 --script "$work/session.script" >"$work/session.out" 2>&1 ||
  status=$?
cat "$work/session.out"
grep -E 'ERROR SUMMARY|definitely lost|in use at exit' "$log" | sed 's/^==[0-9]*== */memcheck: /'
if [ "$status" -ne 0 ]; then
  echo "memcheck session FAILED (exit $status); full report: $log"
  exit 1
fi
grep -q '^ran 600 frames: 4 folder stations' "$work/session.out" ||
  { echo "memcheck session FAILED: the demo game did not run as expected"; exit 1; }
echo "memcheck session clean"
