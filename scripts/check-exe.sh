#!/usr/bin/env bash
# Static checks of a built QUARIX.exe, read with binutils alone, so they run
# on machines that cannot start the program: the PE machine type, the version
# block, the manifest, the lang folder beside the program and the imported
# DLLs. Usage: scripts/check-exe.sh win64|win32 [BUILD_DIR]
# Prints one line per check and ends with "N passed, N failed".
set -uo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
preset=$1
build=${2:-$root/build/$preset}
case "$preset" in
    win64) triple=x86_64-w64-mingw32; format=pei-x86-64; version=2.0.1.65 ;;
    win32) triple=i686-w64-mingw32; format=pei-i386; version=2.0.1.68 ;;
    *) echo "usage: $0 win64|win32 [BUILD_DIR]"; exit 2 ;;
esac
exe=$build/app/QUARIX.exe

passed=0
failed=0
check() { # what, then a command that succeeds when the check holds
    local what=$1
    shift
    if "$@"; then
        echo "ok: $preset $what"
        passed=$((passed + 1))
    else
        echo "FAIL: $preset $what"
        failed=$((failed + 1))
    fi
}

if [ ! -f "$exe" ]; then
    echo "FAIL: $preset: $exe was not built"
    echo "0 passed, 1 failed"
    exit 1
fi

resources=$("$triple-windres" -J coff -i "$exe" -O rc 2>/dev/null)

# The manifest resource as text: windres writes it as quoted C strings.
manifest=$(sed -n '/RT_MANIFEST/,/^END/p' <<<"$resources" | sed -n 's/^ *"\(.*\)"$/\1/p' \
    | sed -e 's/""/"/g' -e 's/\\n$//')

machine_is() { "$triple-objdump" -f "$exe" | grep -q "file format $format\$"; }
version_is() {
    local commas=${version//./, }
    grep -q "^ FILEVERSION $commas\$" <<<"$resources" &&
        grep -q "VALUE \"FileVersion\", \"$version\"" <<<"$resources"
}
manifest_is_ours() { diff -q <(tr -d '\r' <"$root/app/res/QUARIX.manifest") <(printf '%s\n' "$manifest") >/dev/null; }
manifest_has() { grep -qF "$1" <<<"$manifest"; }
lang_beside() { [ -f "$build/app/lang/en.ini" ] && [ -f "$build/app/lang/de.ini" ]; }
imports_system_only() {
    local dlls unexpected
    dlls=$("$triple-objdump" -p "$exe" | sed -n 's/^\s*DLL Name: //p')
    [ -n "$dlls" ] || return 1
    unexpected=$(grep -viE '^(kernel32|user32|gdi32|shell32|advapi32|comdlg32|comctl32|ole32|oleaut32|shlwapi|uxtheme|msvcrt|shcore|version|dwmapi|ntdll)\.dll$' <<<"$dlls")
    [ -z "$unexpected" ] || { echo "  imports beyond the system DLLs: $unexpected"; return 1; }
}

# Subsystem 6.1 (Windows 7) and terminal-server aware, as MSVC links a
# program: Windows then applies the frame metrics of Vista and later.
links_for_windows_7() {
    local headers
    headers=$("$triple-objdump" -p "$exe")
    grep -q "^MajorSubsystemVersion[[:space:]]*6\$" <<<"$headers" &&
        grep -q "^MinorSubsystemVersion[[:space:]]*1\$" <<<"$headers" &&
        grep -q "^[[:space:]]*TERMINAL_SERVICE_AWARE\$" <<<"$headers"
}
# The icon's frames by width: a bitmap frame begins with its header (40,
# width), a PNG frame with the signature and has its width in IHDR (big-endian).
icon_frames() {
    awk 'function word(s) { gsub(/[ ,L]/, "", s); return s }
         /RT_ICON \*\// { take = 1; next }
         take && /^ +0x/ {
             split($0, w, ",")
             if (word(w[1]) == "0x28") print word(w[2])
             else if (word(w[1]) == "0x474e5089") print "png " word(w[5])
             take = 0
         }' <<<"$resources" | while read -r kind width; do
        if [ "$kind" == png ]; then
            width=$(printf '%08x' "$((width))")
            printf 'png%d ' "$((16#${width:6:2}${width:4:2}${width:2:2}${width:0:2}))"
        else
            printf '%d ' "$((kind))"
        fi
    done
}
icon_has_frames_to_256() {
    local frames
    frames=$(icon_frames)
    [ "$frames" == "16 20 24 32 40 48 png64 png96 png128 png256 " ] || { echo "  icon frames: $frames"; return 1; }
}
# No aligned vector move (movaps, movapd, movdqa and their VEX/EVEX forms)
# at a stack slot in a function that does not align its stack itself: a
# call from Windows code may come with a stack aligned to 4 bytes only
# (32-bit), and the move then faults. Wine forgives it.
no_aligned_vector_move_on_the_stack() {
    local stack=rsp frame=rbp found
    [ "$preset" == win32 ] && stack=esp frame=ebp
    found=$("$triple-objdump" -d --no-show-raw-insn "$exe" | awk -v stack="$stack" -v frame="$frame" '
        function flush() { if (!realigned && bad != "") printf "%s", bad; bad = ""; realigned = 0 }
        /^[0-9a-f]+ <.*>:$/ { flush(); name = $2; next }
        $0 ~ "\tand[lq]? +\\$0xf+[0-9a-f]*0,%" stack "$" { realigned = 1 }
        $0 ~ "\tv?mov(aps|apd|dqa|dqa32|dqa64|ntps|ntpd|ntdq) " && $0 ~ "\\(%(" stack "|" frame ")[,)]" {
            bad = bad "  " name " " $0 "\n"
        }
        END { flush() }')
    [ -z "$found" ] || { head -n 20 <<<"$found"; return 1; }
}

check "PE machine type ($format)" machine_is
check "version block $version" version_is
check "manifest equals app/res/QUARIX.manifest" manifest_is_ours
check "manifest runs as the invoking user" manifest_has 'level="asInvoker"'
check "manifest asks for common controls 6" manifest_has 'name="Microsoft.Windows.Common-Controls" version="6.0.0.0"'
check "manifest declares per-monitor DPI awareness" manifest_has '>PerMonitorV2'
# Windows 10 1607 knows PerMonitor but not PerMonitorV2, and ignores dpiAware
# too when dpiAwareness names nothing it knows.
check "manifest's DPI awareness falls back to PerMonitor" manifest_has '>PerMonitorV2, PerMonitor</dpiAwareness>'
check "manifest's DPI awareness for Windows 7 and 8" manifest_has '>true/pm</dpiAware>'
for os in "7 35138b9a-5d96-4fbd-8e2d-a2440225f93a" "8 4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38" \
          "8.1 1f676c76-80e1-4239-95bb-83d0f6d0da78" "10 8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a"; do
    check "manifest supports Windows ${os%% *}" manifest_has "<supportedOS Id=\"{${os#* }}\"/>"
done
check "linked for subsystem 6.1, terminal-server aware" links_for_windows_7
check "icon frames from 16 to 256 pixels, PNG from 64" icon_has_frames_to_256
check "no aligned vector move at a stack slot without stack alignment" no_aligned_vector_move_on_the_stack
check "lang folder beside the program" lang_beside
check "imports from system DLLs only" imports_system_only

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
