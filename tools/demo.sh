#!/usr/bin/env bash
# Sets up everything, builds the previewer and shows the device in a window on
# the built-in demo game. Without a display it runs the demo headless for ten
# seconds of virtual time with a few keys pressed and says where the picture
# and the sound went. Extra arguments go to jukelo-sim.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh
cmake --preset linux >/dev/null
# The previewer and the device art it installs into the demo game: the art is
# packed by the previewer's own txd command, so it is a target of its own.
cmake --build --preset linux --target jukelo-sim device_art
sim=build/linux/jukelo-sim

run_headless() {
    local out="${XDG_CACHE_HOME:-$HOME/.cache}/jukelo"
    mkdir -p "$out"
    # Station 1, next track, open the list.
    "$sim" --demo --headless --frames 300 --fps 30 --keys "30:1,90:PageDown,150:L" \
        --screenshot "$out/demo.png" --audio-out "$out/demo.wav" \
        --state-json "$out/demo-state.json" "$@"
    echo "No display: ran the demo headless for 10 seconds."
    echo "  screenshot: $out/demo.png"
    echo "  sound:      $out/demo.wav"
    echo "  state:      $out/demo-state.json"
}

if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" && -z "${SDL_VIDEODRIVER:-}" ]]; then
    run_headless "$@"
    exit 0
fi
# A window that cannot open is a failure like any other to jukelo-sim; its
# message tells it apart, and the demo then runs headless.
errors=$(mktemp)
trap 'rm -f "$errors"' EXIT
status=0
"$sim" --demo "$@" 2>"$errors" || status=$?
cat "$errors" >&2
if [[ $status -ne 0 ]] && grep -q '^jukelo-sim: no window' "$errors"; then
    run_headless "$@"
    exit 0
fi
exit $status
