#!/usr/bin/env bash
# Installs what is missing, builds the Windows x86-64 program and runs it
# (under wine on Linux). Arguments are passed to the program.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

bash scripts/install-deps.sh
cmake --preset win64 >/dev/null
cmake --build --preset win64

program=build/win64/app/QUARIX.exe

source scripts/wine-env.sh
wine_prefix_create
if [ -z "${DISPLAY:-}" ]; then
    # No desktop: show the window in a headless X server.
    trap wine_session_stop EXIT
    wine_session_start 0
fi
wine "$program" "$@"
