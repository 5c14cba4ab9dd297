#!/usr/bin/env bash
# Sets up everything, builds the simulated host and runs the plug-in on a small
# game folder of its own, headless, reporting what it did.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh
cmake --preset linux >/dev/null
cmake --build --preset linux --target jukelo-sim
exec build/linux/jukelo-sim --demo "$@"
