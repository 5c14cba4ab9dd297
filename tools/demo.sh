#!/usr/bin/env bash
# Sets up everything, builds the previewer and shows the device in a window on
# the built-in demo game. Without a display it runs the demo headless for ten
# seconds of virtual time with a few keys pressed and says where the picture
# and the sound went. Extra arguments go to jukelo-sim.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh
cmake --preset linux >/dev/null
cmake --build --preset linux --target jukelo-sim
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
status=0
"$sim" --demo "$@" || status=$?
if [[ $status -eq 3 ]]; then  # no window could be opened
    run_headless "$@"
    exit 0
fi
exit $status
