# Wine for the Windows builds' tests: a prefix inside the build tree, a
# headless X server, one persistent wineserver, and lanes for the program's
# tests. Source this file, then call wine_session_start; wine_session_stop
# ends what it started.

QUARIX_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
source "$QUARIX_ROOT/scripts/wine-loader.sh"
export WINEPREFIX=${QUARIX_WINE_PREFIX:-$QUARIX_ROOT/build/wine/prefix}
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
export WINEARCH=win64

QUARIX_XVFB_PIDS=()
QUARIX_WINE_LANES_DIR=$QUARIX_ROOT/build/wine/lanes
QUARIX_WINE_LANES=()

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

# Starts a headless X server; its display (":N") in QUARIX_XVFB_DISPLAY.
xvfb_start() {
    local displayfile
    displayfile=$(mktemp)
    Xvfb -displayfd 5 -screen 0 1280x1024x24 -nolisten tcp 5>"$displayfile" >/dev/null 2>&1 &
    QUARIX_XVFB_PIDS+=($!)
    for _ in $(seq 1 100); do
        [ -s "$displayfile" ] && break
        sleep 0.1
    done
    QUARIX_XVFB_DISPLAY=":$(head -n1 "$displayfile")"
    rm -f "$displayfile"
}

# A persistent wineserver for the prefix and display of the environment.
# The first wine process starts services that inherit its output; let that
# be this one, not a test whose pipe would then never close.
wineserver_start() {
    wineserver -p
    wine cmd /c exit </dev/null >/dev/null 2>&1 || true
}

# wine_session_start [LANES]: the prefix, an X server and a wineserver for the
# tests; and LANES lanes (default 1) for the program's own tests, each a copy
# of the prefix with an X server and wineserver of its own, so that several
# program windows, clipboards and registries can be worked at once. CTest
# hands each such test a lane, from the list of lanes in
# build/wine/lanes.json (the wine_lane resource); gui_test.sh takes the lane's
# environment from build/wine/lanes/<id>/env.
wine_session_start() {
    local lanes=${1:-1} lane dir listed
    wine_prefix_create
    rm -rf "$QUARIX_WINE_LANES_DIR"
    mkdir -p "$QUARIX_WINE_LANES_DIR"
    xvfb_start
    export DISPLAY=$QUARIX_XVFB_DISPLAY
    for lane in $(seq 1 "$lanes"); do
        dir=$QUARIX_WINE_LANES_DIR/$lane
        mkdir -p "$dir"
        cp -a "$WINEPREFIX" "$dir/prefix"
        xvfb_start
        printf 'export DISPLAY=%s\nexport WINEPREFIX=%s\n' "$QUARIX_XVFB_DISPLAY" "$dir/prefix" >"$dir/env"
        (source "$dir/env" && wineserver_start)
        QUARIX_WINE_LANES+=("$dir")
        listed+="${listed:+, }{ \"id\": \"$lane\", \"slots\": 1 }"
    done
    printf '{ "version": { "major": 1, "minor": 0 }, "local": [ { "wine_lane": [ %s ] } ] }\n' "$listed" \
        >"$QUARIX_WINE_LANES_DIR/../lanes.json"
    wineserver_start
}

wine_session_stop() {
    local dir pid
    wineserver -k 2>/dev/null || true
    wineserver -w 2>/dev/null || true
    for dir in "${QUARIX_WINE_LANES[@]}"; do
        (source "$dir/env" && { wineserver -k 2>/dev/null; wineserver -w 2>/dev/null; }) || true
    done
    QUARIX_WINE_LANES=()
    for pid in "${QUARIX_XVFB_PIDS[@]}"; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    QUARIX_XVFB_PIDS=()
}
