#!/usr/bin/env bash
# Sets up everything and runs every test: the sanitizer build, the product and
# the portable tests under Wine, a bounded fuzzing run, and the Linux build last.
# Each stage says how long it took, and each test run how long it took apart
# from the build before it.
set -euo pipefail
cd "$(dirname "$0")/.."

started=$SECONDS
stage_started=$SECONDS
stage_name=""

elapsed() {
  local seconds=$1
  printf '%dm %02ds' $((seconds / 60)) $((seconds % 60))
}

# Closes the running stage with its time and opens the next one.
stage() {
  [ -n "$stage_name" ] && echo "-- $stage_name took $(elapsed $((SECONDS - stage_started)))"
  stage_name=$1
  stage_started=$SECONDS
  [ -n "$stage_name" ] && echo "== $stage_name"
  return 0
}

build() {
  local build_started=$SECONDS
  cmake --preset "$1" >/dev/null
  cmake --build --preset "$1"
  echo "-- $1 build took $(elapsed $((SECONDS - build_started)))"
}

# A preset's tests, as many ctest entries at once as `jobs` (the Linux tests
# are eight shards of the test program), timed apart from the build.
run_tests() {
  local preset=$1 jobs=$2 tests_started=$SECONDS status=0
  ctest --preset "$preset" --parallel "$jobs" || status=$?
  echo "-- $preset tests took $(elapsed $((SECONDS - tests_started))) ($jobs at a time)"
  # A shard passes with a skipped test inside it: say which, so that a test
  # that could not check anything here is never taken for a pass.
  grep -ho '^\[  SKIPPED \] [A-Za-z_][A-Za-z0-9_./]*' "build/$preset/Testing/Temporary/LastTest.log" |
    sort -u | sed 's/^\[  SKIPPED \] /   skipped: /' || true
  return "$status"
}
cores=$(nproc)

# The Windows test programs' own closing summary under the name of their test
# (a program's child runs print summaries of their own before it).
wine_summaries() {
  awk 'function flush() { printf "%s", summary; summary = "" }
       /^[0-9]+\/[0-9]+ Testing: / { flush(); test = $3 }
       /^\[==========\] [0-9]+ tests? from .* ran\./ { summary = "" }
       /^\[==========\] [0-9]+ tests? from .* ran\./ || /^\[  (PASSED|FAILED|SKIPPED) +\]/ {
         summary = summary "   " test ": " $0 "\n" }
       END { flush() }' build/win32/Testing/Temporary/LastTest.log
}

stage "setup (packages, 32-bit programs)"
tools/setup.sh

# The README's first command, before anything else is built: a demo that
# needs a target the test run would otherwise build first fails here.
stage "the demo command, headless, as on a fresh clone"
demo_out=$(mktemp -d)
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER XDG_CACHE_HOME="$demo_out" tools/demo.sh
[ -s "$demo_out/jukelo/demo.png" ] || { echo "FAIL: tools/demo.sh wrote no screenshot"; exit 1; }
rm -rf "$demo_out"

stage "sanitizer build (ASan + UBSan)"
build linux-asan
run_tests linux-asan "$cores"

# Every test that starts the plug-in runs the library worker's thread; the
# suites that run it beside the frames, or that change files while it
# scans, are run under ThreadSanitizer.
stage "thread sanitizer build (TSan), the tests that run the library worker"
tsan_started=$SECONDS
cmake --preset linux-tsan >/dev/null
cmake --build --preset linux-tsan
echo "-- linux-tsan build took $(elapsed $((SECONDS - tsan_started)))"
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" build/linux-tsan/jukelo_tests \
  --gtest_brief=1 \
  --gtest_filter='LibraryWorker.*:StationWatch.*:TrackCacheScan.*:PlaylistStation.*:HostTakeover.*'

stage "jukelo.asi and the Windows test programs under Wine"
build win32
# One Wine program at a time: they share one Wine prefix, which the first
# of them makes.
status=0
run_tests win32 1 || status=$?
wine_summaries
. tools/qemu-i386.sh
way=$(wine_way)
echo "   the Windows programs ran under Wine, 32-bit code ${way:-(no way found)}"
[ "$status" -eq 0 ] || exit "$status"

# The emulated way stays working on machines that do not need it.
if [ "$way" = natively ]; then
  stage "one Windows program through qemu-i386 (this machine runs 32-bit code natively)"
  qemu_status=0
  tools/run-under-qemu.sh build/win32/jukelo_tests.exe --gtest_filter='NumberText.*' \
    >build/win32/run-under-qemu.log 2>&1 || qemu_status=$?
  if [ "$qemu_status" -eq 3 ]; then
    echo "   could not run through qemu-i386 here: $(grep -m1 'could not be used' build/win32/run-under-qemu.log)"
  elif [ "$qemu_status" -ne 0 ]; then
    cat build/win32/run-under-qemu.log; exit "$qemu_status"
  else
    echo "   $(grep -m1 '^running ' build/win32/run-under-qemu.log)"
    echo "   $(grep -m1 -E '^\[  PASSED  \]' build/win32/run-under-qemu.log)"
  fi
fi

stage "the player's package"
cmake --build --preset win32 --target dist

if [ -x tools/fuzz.sh ]; then
  stage "fuzzing every reader of outside input (20 s per target)"
  tools/fuzz.sh 20
fi

stage "Linux build"
build linux
run_tests linux "$cores"
# ctest keeps a passing test's output to itself; the memory check's verdict is
# worth seeing in every run.
sed -n 's/^==[0-9]*== *\(ERROR SUMMARY\|definitely lost\|in use at exit\)/   memcheck_session: \1/p' \
  build/linux/memcheck-session/memcheck.log

stage "the player's package, checked"
version=$(sed -n 's/^project(jukelo VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
tools/check-package.sh "dist/jukelo-$version.zip" build/linux/jukelo-sim \
  build/linux/art/jukelo_iii.txd

stage ""
echo "== all tests passed in $(elapsed $((SECONDS - started)))"
