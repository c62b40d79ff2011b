#!/usr/bin/env bash
# Screenshots of the main and the about window at 96 and 144 DPI, under
# wine in a headless X server: build/screenshots/{main,about}-{96,144}.png, and
# the German texts at 96 DPI ({main,about}-96-de.png).
# Usage: scripts/screenshots.sh [BUILD_DIR]   (default build/win64, built already)
# Run it while no other wine session of the prefix runs: wine sizes windows
# to the screen of the first X server its wineserver saw.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-$root/build/win64}
out=$root/build/screenshots
driver=$build/tools/guidriver/quarix_guidriver.exe
[ -f "$build/app/QUARIX.exe" ] && [ -f "$driver" ] || { echo "build $build first"; exit 1; }

source "$root/scripts/wine-env.sh"
wine_prefix_create
# A screen of its own, large enough for the main window at 144 DPI.
displayfile=$(mktemp)
Xvfb -displayfd 5 -screen 0 2560x1600x24 -nolisten tcp 5>"$displayfile" >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 1 100); do [ -s "$displayfile" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n1 "$displayfile")"
rm -f "$displayfile"
stop_screen() {
    kill "$xvfb" 2>/dev/null || true
    wait "$xvfb" 2>/dev/null || true
}
trap stop_screen EXIT

work=$(mktemp -d)
cp "$build/app/QUARIX.exe" "$work/"
cp -r "$build/app/lang" "$work/"
printf '[HASH]\r\n' >"$work/quarix.ini"
printf '123456789' >"$work/digits.txt"
file=$(winepath -w "$work/digits.txt" | tr -d '\r')
mkdir -p "$out"

set_dpi() {
    wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f </dev/null >/dev/null 2>&1
}
drv() { wine "$driver" "$@" </dev/null >/dev/null; }
shot() { # title prefix, file
    local window
    window=$(xdotool search --onlyvisible --name "^$1" | head -n1)
    import -window "$window" "$2"
    echo "$2"
}

for take in 96:EN 144:EN 96:de; do
    dpi=${take%%:*}
    language=${take##*:}
    set_dpi "$dpi"
    printf '[HASH]\r\nLANG=%s\r\n' "$language" >"$work/quarix.ini"
    name=$dpi
    [ "$language" == EN ] || name=$dpi-$language
    (cd "$work" && exec wine QUARIX.exe MD5 "$file" </dev/null >/dev/null 2>&1) &
    program=$!
    drv find "Quarix 2.0.1"
    sleep 1
    shot "Quarix 2.0.1" "$out/main-$name.png"
    drv click "Quarix 2.0.1" Button 6
    drv find About
    sleep 1
    shot About "$out/about-$name.png"
    drv click About Button 1
    drv closewait "Quarix 2.0.1"
    wait "$program"
done
set_dpi 96
rm -rf "$work"
