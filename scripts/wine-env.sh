# Wine for the Windows builds' tests: a prefix inside the build tree, a
# headless X server, one persistent wineserver. Source this file, then call
# wine_session_start; wine_session_stop ends what it started.

QUARIX_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
source "$QUARIX_ROOT/scripts/wine-loader.sh"
export WINEPREFIX=${QUARIX_WINE_PREFIX:-$QUARIX_ROOT/build/wine/prefix}
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
export WINEARCH=win64

QUARIX_XVFB_PID=""

wine_prefix_create() {
    [ -f "$WINEPREFIX/.quarix-ready" ] && return 0
    rm -rf "$WINEPREFIX"
    mkdir -p "$WINEPREFIX"
    wineboot -i >/dev/null 2>&1 </dev/null
    wineserver -w
    # Without a window manager every hide would wait 2 s.
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1 </dev/null
    # A crash prints a backtrace and exits instead of waiting on an invisible dialog.
    wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1 </dev/null
    wineserver -w
    mkdir -p "$WINEPREFIX/drive_c/windows/Fonts"
    cp /usr/share/wine/fonts/*.ttf "$WINEPREFIX/drive_c/windows/Fonts/" 2>/dev/null || true
    touch "$WINEPREFIX/.quarix-ready"
}

wine_session_start() {
    wine_prefix_create
    local displayfile
    displayfile=$(mktemp)
    Xvfb -displayfd 5 -screen 0 1280x1024x24 -nolisten tcp 5>"$displayfile" >/dev/null 2>&1 &
    QUARIX_XVFB_PID=$!
    for _ in $(seq 1 100); do
        [ -s "$displayfile" ] && break
        sleep 0.1
    done
    export DISPLAY=":$(head -n1 "$displayfile")"
    rm -f "$displayfile"
    wineserver -p
    # The first wine process starts services that inherit its output; let that
    # be this one, not a test whose pipe would then never close.
    wine cmd /c exit </dev/null >/dev/null 2>&1 || true
}

wine_session_stop() {
    wineserver -k 2>/dev/null || true
    wineserver -w 2>/dev/null || true
    if [ -n "$QUARIX_XVFB_PID" ]; then
        kill "$QUARIX_XVFB_PID" 2>/dev/null || true
        wait "$QUARIX_XVFB_PID" 2>/dev/null || true
        QUARIX_XVFB_PID=""
    fi
}
