#!/usr/bin/env bash
# Runs a Windows test program under Wine in a prefix of the build's own.
set -euo pipefail
exe="$1"; shift
exe=$(realpath "$exe")
export WINEPREFIX="${WINEPREFIX:-$(dirname "$exe")/wineprefix}"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
if [ ! -d "$WINEPREFIX" ]; then wineboot -i >/dev/null 2>&1 || true; fi
cd "$(dirname "$exe")"
exec wine "$exe" "$@"
