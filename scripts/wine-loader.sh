# How wine is run: the one place that decides it. Source this file.
#
# Debian's `wine` launcher (and `wine-stable`, which winepath, wineboot, reg
# and the other tools run through) picks the 32-bit loader whenever wine32 is
# installed, even for a 64-bit program and even on a kernel that cannot start
# 32-bit processes. The 64-bit loader runs 64-bit programs and the tools
# itself, and hands a 32-bit program on to the 32-bit loader where the machine
# can start one. So, whenever the 64-bit loader starts, every wine call goes
# through it: the wrappers in wine-bin/ come first in PATH.
#
# quarix_probe_32bit tells, once per run, whether this machine starts 32-bit
# programs; QUARIX_NO_32BIT=1 makes it answer "no" on any machine.

QUARIX_WINE64=/usr/lib/wine/wine64
QUARIX_WINE32=/usr/lib/wine/wine

if [ -z "${QUARIX_WINE_LOADER:-}" ]; then
    if "$QUARIX_WINE64" --version >/dev/null 2>&1; then
        export WINELOADER=$QUARIX_WINE64
        export PATH="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/wine-bin:$PATH"
        export QUARIX_WINE_LOADER=64
    else
        export QUARIX_WINE_LOADER=debian
    fi
fi

# Sets QUARIX_32BIT_RUNS to yes or no and QUARIX_32BIT_WHY to the reason for
# a no; both are exported, so the run asks the machine only once.
quarix_probe_32bit() {
    [ -n "${QUARIX_32BIT_RUNS:-}" ] && return 0
    local answer
    if [ "${QUARIX_NO_32BIT:-0}" = 1 ]; then
        QUARIX_32BIT_RUNS=no
        QUARIX_32BIT_WHY="QUARIX_NO_32BIT=1 is set, so 32-bit programs are treated as unable to run here"
    elif [ ! -e "$QUARIX_WINE32" ]; then
        QUARIX_32BIT_RUNS=no
        QUARIX_32BIT_WHY="the 32-bit wine loader $QUARIX_WINE32 is not installed"
    elif answer=$("$QUARIX_WINE32" --version 2>&1); then
        QUARIX_32BIT_RUNS=yes
        QUARIX_32BIT_WHY=""
    else
        QUARIX_32BIT_RUNS=no
        answer=$(printf "%s" "$answer" | head -n1)
        answer=${answer##*: }
        QUARIX_32BIT_WHY="this machine does not start 32-bit programs (starting the 32-bit wine loader fails: ${answer:-no reason given})"
    fi
    export QUARIX_32BIT_RUNS QUARIX_32BIT_WHY
}
