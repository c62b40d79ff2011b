#!/usr/bin/env bash
# Static checks of a built QUARIX.exe for what only real Windows would show
# (wine forgives all of it): the manifest's DPI and Windows-version entries,
# the subsystem version and terminal-server flag, the icon's frames, and no
# aligned vector move on a stack that may not be aligned.
# Usage: check-exe-platform.sh QUARIX.exe   (prints ok:/FAIL: lines; exit 1 on a failure)
set -uo pipefail

exe=$1
failures=0
ok() { echo "ok: $*"; }
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

objdump=x86_64-w64-mingw32-objdump
case "$($objdump -f "$exe" 2>/dev/null | grep -o 'file format .*')" in
"file format pei-x86-64") stack=rsp; frame=rbp ;;
"file format pei-i386") stack=esp; frame=ebp; objdump=i686-w64-mingw32-objdump ;;
*) echo "FAIL: $exe is no Windows program"; exit 1 ;;
esac

# The manifest as the program carries it. Windows 10 1607 knows PerMonitor
# but not PerMonitorV2, and ignores dpiAware too when dpiAwareness names
# nothing it knows: the list names both.
rc=$(x86_64-w64-mingw32-windres -J coff -i "$exe" -O rc 2>/dev/null)
manifest=$(sed -n '/RT_MANIFEST/,/^END/p' <<<"$rc")
for needle in '>true/pm</dpiAware>' '>PerMonitorV2, PerMonitor</dpiAwareness>' \
              'supportedOS Id=""{35138b9a-5d96-4fbd-8e2d-a2440225f93a}""' \
              'supportedOS Id=""{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}""' \
              'supportedOS Id=""{1f676c76-80e1-4239-95bb-83d0f6d0da78}""' \
              'supportedOS Id=""{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}""'; do
    grep -qF "$needle" <<<"$manifest" && ok "manifest $needle" || fail "manifest lacks $needle"
done

# Subsystem 6.1 (Windows 7) and terminal-server aware, as MSVC links.
headers=$($objdump -p "$exe")
subsystem=$(awk '/^MajorSubsystemVersion/ { major = $2 } /^MinorSubsystemVersion/ { minor = $2 }
                 END { print major "." minor }' <<<"$headers")
[ "$subsystem" == 6.1 ] && ok "subsystem version 6.1" || fail "subsystem version $subsystem, not 6.1"
grep -q '^[[:space:]]*TERMINAL_SERVICE_AWARE' <<<"$headers" && ok "terminal-server aware" ||
    fail "not terminal-server aware"

# The icon's frames: bitmaps begin with their header (40, width), PNG frames
# with the signature, their width in the IHDR chunk (big-endian).
widths=$(awk '
    function word(s) { gsub(/[ ,L]/, "", s); return s }
    /RT_ICON \*\// { take = 1; next }
    take == 1 && /^ +0x/ {
        split($0, w, ",")
        if (word(w[1]) == "0x28") print word(w[2])
        else if (word(w[1]) == "0x474e5089") print "png:" word(w[5])
        take = 0
    }' <<<"$rc")
frames=""
for w in $widths; do
    case "$w" in
    png:*) hex=${w#png:}; hex=$(printf '%08x' "$((hex))"); frames+="png$((16#${hex:6:2}${hex:4:2}${hex:2:2}${hex:0:2})) " ;;
    *) frames+="$((w)) " ;;
    esac
done
expected="16 20 24 32 40 48 png64 png96 png128 png256 "
[ "$frames" == "$expected" ] && ok "icon frames $frames" || fail "icon frames [$frames], expected [$expected]"

# No aligned vector move (movaps, movapd, movdqa and their VEX/EVEX forms)
# at a stack slot in a function that does not align its stack itself: a
# callback from Windows code may arrive with a stack aligned to 4 bytes only
# (32-bit), and the move then faults.
unaligned=$($objdump -d --no-show-raw-insn "$exe" | awk -v stack="$stack" -v frame="$frame" '
    function flush() { if (!realigned && bad != "") printf "%s", bad; bad = ""; realigned = 0 }
    /^[0-9a-f]+ <.*>:$/ { flush(); name = $2; next }
    $0 ~ "\tand[lq]? +\\$0xf+[0-9a-f]*0,%" stack "$" { realigned = 1 }
    $0 ~ "\tv?mov(aps|apd|dqa|dqa32|dqa64|ntps|ntpd|ntdq) " && $0 ~ "\\(%(" stack "|" frame ")[,)]" {
        bad = bad name " " $0 "\n"
    }
    END { flush() }')
if [ -z "$unaligned" ]; then
    ok "no aligned vector move at a stack slot of an unaligned stack"
else
    fail "aligned vector moves at stack slots in functions that do not align the stack:"
    head -n 20 <<<"$unaligned"
fi

[ "$failures" -eq 0 ]
