#!/usr/bin/env bash
# Runs a Windows program under wine with the project's wine settings; CTest
# uses it to run the Windows builds' test executables.
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
source "$root/scripts/wine-loader.sh"
export WINEPREFIX=${WINEPREFIX:-${QUARIX_WINE_PREFIX:-$root/build/wine/prefix}}
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-"mscoree,mshtml="}
exec wine "$@" </dev/null
