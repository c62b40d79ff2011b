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

check "PE machine type ($format)" machine_is
check "version block $version" version_is
check "manifest equals app/res/QUARIX.manifest" manifest_is_ours
check "manifest runs as the invoking user" manifest_has 'level="asInvoker"'
check "manifest asks for common controls 6" manifest_has 'name="Microsoft.Windows.Common-Controls" version="6.0.0.0"'
check "manifest declares per-monitor DPI awareness" manifest_has '>PerMonitorV2'
check "lang folder beside the program" lang_beside
check "imports from system DLLs only" imports_system_only

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
