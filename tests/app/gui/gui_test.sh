#!/usr/bin/env bash
# The program under wine, driven by quarix_guidriver from another process.
# Usage: gui_test.sh CASE BUILD_DIR_OF_QUARIX GUIDRIVER HOLDFILE
# Every case runs in a program folder of its own (QUARIX.exe, lang/ and a
# quarix.ini there, so the settings stay inside it) and leaves the registry
# as it found it. Needs the wine session of scripts/wine-env.sh (DISPLAY,
# WINEPREFIX).
set -uo pipefail

case_name=$1
app_dir=$2
driver=$3
holdfile=$4

: "${DISPLAY:?the tests need the X server of the wine session}"
: "${WINEPREFIX:?the tests need the wine session}"
source "$(dirname "${BASH_SOURCE[0]}")/../../../scripts/wine-loader.sh"
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-"mscoree,mshtml="}

MAIN="Quarix 2.0.1"
BOX="box:$MAIN"
work=$(mktemp -d)
prog=$work/program
mkdir -p "$prog"
cp "$app_dir/QUARIX.exe" "$prog/"
cp -r "$app_dir/lang" "$prog/"
printf '[HASH]\r\n' >"$prog/quarix.ini"
quarix_pid=""
failures=0

finish() {
    if [ -n "$quarix_pid" ] && kill -0 "$quarix_pid" 2>/dev/null; then
        wine "$driver" close "$MAIN" </dev/null >/dev/null 2>&1
        for _ in $(seq 1 50); do kill -0 "$quarix_pid" 2>/dev/null || break; sleep 0.1; done
        kill "$quarix_pid" 2>/dev/null
    fi
    wine reg delete 'HKCR\*\shell\QUARIX' /f </dev/null >/dev/null 2>&1
    rm -rf "$work"
}
trap finish EXIT

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# The driver's answer without line-end carriage returns.
drv() {
    wine "$driver" "$@" </dev/null 2>"$work/driver.err" | tr -d '\r'
    local status=${PIPESTATUS[0]}
    [ "$status" -eq 0 ] || echo "driver $*: $(tr -d '\r' <"$work/driver.err")" >&2
    return "$status"
}

expect() { # what, expected, actual
    if [ "$2" == "$3" ]; then echo "ok: $1"; else fail "$1: expected [$2], got [$3]"; fi
}

winpath() { winepath -w "$1" 2>/dev/null | tr -d '\r'; }

start_quarix() {
    (cd "$prog" && exec wine QUARIX.exe "$@" </dev/null >"$work/quarix.out" 2>&1) &
    quarix_pid=$!
    # A second look: under load, a wine process now and then ends at once
    # without a word, before it has asked anything.
    drv find "$MAIN" >/dev/null || drv find "$MAIN" >/dev/null || fail "the main window does not appear"
}

stop_quarix() {
    drv closewait "$MAIN" >/dev/null || fail "the program does not end on close"
    wait "$quarix_pid" 2>/dev/null
    quarix_pid=""
}

# Controls of the main window by class and creation order.
datei() { drv text "$MAIN" Edit 1; }
hashout_text() { drv text "$MAIN" Edit 2; }
hashin_text() { drv text "$MAIN" Edit 3; }
label() { drv text "$MAIN" Static "$1"; }
click() { drv click "$MAIN" Button "$1" >/dev/null || fail "click on button $1"; }
ini_value() { # section key: the value in the program folder's settings file
    tr -d '\r' <"$prog/quarix.ini" | awk -v s="[$1]" -v k="$2" '
        /^\[/ { in_section = (tolower($0) == tolower(s)); next }
        in_section && tolower(substr($0, 1, index($0, "=") - 1)) == tolower(k) { print substr($0, index($0, "=") + 1); exit }'
}
no_box() { # what: no message box within a second
    if drv --timeout 1 find "$BOX" >/dev/null 2>&1; then
        fail "$1: a message box appeared: $(drv msgtext "$BOX")"
        drv press "$BOX" OK >/dev/null
    else
        echo "ok: $1"
    fi
}
message() { # the text of the message box, then OK
    drv msgtext "$BOX"
    drv press "$BOX" OK >/dev/null || fail "the message box does not close"
}

MD5_DIGITS=25f9e794323b453885f5181f1b624d0b
printf '123456789' >"$work/digits.txt"
printf 'abc' >"$work/abc.txt"
head -c 1536 /dev/zero >"$work/kib.bin"
DIGITS=$(winpath "$work/digits.txt")
ABC=$(winpath "$work/abc.txt")
KIB=$(winpath "$work/kib.bin")

case "$case_name" in
no_arguments)
    start_quarix
    version=$(sed -n 's/.*QUARIX_VERSION_TEXT "\(.*\)"/\1/p' "$app_dir/generated/QuarixVersion.h")
    expect "the title names the version" "Quarix $version" "$(drv title "$MAIN")"
    expect "Datei is empty" "" "$(datei)"
    expect "Label5 is empty" "" "$(label 5)"
    expect "75 entries" 75 "$(drv count "$MAIN" ComboBox 1)"
    expect "entry 10 on a first start" 10 "$(drv index "$MAIN" ComboBox 1)"
    expect "the languages of lang/" 2 "$(drv count "$MAIN" ComboBox 2)"
    expect "the language list shows EN" EN "$(drv text "$MAIN" ComboBox 2)"
    expect "Virusscan enabled" 1 "$(drv enabled "$MAIN" Button 8)"
    expect "Label3 design text" "....." "$(label 3)"
    stop_quarix
    [ -n "$(ini_value POSITION TOP)" ] && [ -n "$(ini_value POSITION left)" ] || fail "closing writes no position"
    ;;
one_argument)
    start_quarix "$KIB"
    expect "Datei holds the path" "$KIB" "$(datei)"
    expect "Label5 names file and size" "File: kib.bin 1.50 KiB" "$(label 5)"
    expect "nothing computed" "" "$(hashin_text)"
    expect "Label3 unchanged" "....." "$(label 3)"
    stop_quarix
    ;;
two_arguments)
    for entry in "md5|$DIGITS|$MD5_DIGITS|10" "MD4|$ABC|a448017aaf21d8525fc10ae87aa6729d|9" \
                 "crc32|$DIGITS|cbf43926|64" "CRC64|$DIGITS|caa717168609f281|73" \
                 "no such entry|$DIGITS||-1" "Snefru 128|$DIGITS||35" \
                 "Blake2B 384|$DIGITS|80f35fcfa2f3eba9cac3287c2d95d02b5f179a65dfc60c9f48275a459919d2b52bdb5877dcd7e21e9ff95a551b87fc36|48"; do
        IFS='|' read -r caption file digest index <<<"$entry"
        start_quarix "$caption" "$file"
        expect "$caption: digest" "$digest" "$(hashin_text)"
        expect "$caption: entry" "$index" "$(drv index "$MAIN" ComboBox 1)"
        status=$(label 3)
        [[ "$status" =~ ^Calc\ time:\ \ [0-9]+\ ms$ ]] && echo "ok: $caption: $status" || fail "$caption: status [$status]"
        expect "$caption: Label5 stays empty" "" "$(label 5)"
        expect "$caption: Datei" "$file" "$(datei)"
        stop_quarix
        expect "$caption: the start writes no entry" "" "$(ini_value HASH Select)"
    done
    ;;
three_arguments)
    start_quarix MD5 "$DIGITS" extra
    expect "Datei is empty" "" "$(datei)"
    expect "nothing computed" "" "$(hashin_text)"
    expect "Label5 is empty" "" "$(label 5)"
    stop_quarix
    ;;
calculate)
    start_quarix
    click 1
    drv settext "$BOX" ComboBoxEx32 "#1148" "$ABC" >/dev/null || fail "no file name box in the dialog"
    drv press "$BOX" OK >/dev/null || fail "the dialog does not take the file"
    drv waitgone "$BOX" >/dev/null
    expect "the chosen file" "$ABC" "$(datei)"
    expect "its size" "File: abc.txt 3.00 B" "$(label 5)"
    for entry in "9|a448017aaf21d8525fc10ae87aa6729d|0" "64|352441c2|0" "73|f10896efc03e0514|0" \
                 "12|a9993e364706816aba3e25717850c26c9cd0d89d|0" "10|900150983cd24fb0d6963f7d28e17f72|1"; do
        IFS='|' read -r index digest enabled <<<"$entry"
        drv select "$MAIN" ComboBox 1 "$index" >/dev/null || fail "select $index"
        expect "entry $index stored" "$index" "$(ini_value HASH Select)"
        expect "entry $index: Virusscan enabled" "$enabled" "$(drv enabled "$MAIN" Button 8)"
        click 2
        expect "entry $index: digest" "$digest" "$(hashin_text)"
    done
    # Cancelled dialog: nothing changes.
    click 1
    drv press "$BOX" Cancel >/dev/null || fail "the dialog does not cancel"
    drv waitgone "$BOX" >/dev/null
    expect "Datei kept" "$ABC" "$(datei)"
    expect "result kept" 900150983cd24fb0d6963f7d28e17f72 "$(hashin_text)"
    # A file deleted after it was chosen: the result is cleared, nothing else.
    rm -f "$work/abc.txt"
    click 2
    expect "result cleared" "" "$(hashin_text)"
    no_box "a missing file shows nothing"
    stop_quarix
    ;;
compare)
    start_quarix MD5 "$DIGITS"
    drv click "$MAIN" Button 5 >/dev/null
    no_box "compare with an empty expected digest"
    drv settext "$MAIN" Edit 2 "  ${MD5_DIGITS^^} " >/dev/null
    click 5
    expect "equal digests" "Hash OK" "$(message)"
    drv settext "$MAIN" Edit 2 "${MD5_DIGITS}0" >/dev/null
    click 5
    expect "different digests" "WARNING hash error" "$(message)"
    stop_quarix
    ;;
clipboard)
    start_quarix MD5 "$DIGITS"
    drv settext "$MAIN" Edit 3 "  $MD5_DIGITS  " >/dev/null
    click 3
    expect "copied trimmed" "$MD5_DIGITS" "$(drv getclip)"
    drv settext "$MAIN" Edit 2 "old text" >/dev/null
    drv setclip "from the clipboard" >/dev/null
    click 4
    expect "pasted into an emptied field" "from the clipboard" "$(hashout_text)"
    stop_quarix
    ;;
language)
    start_quarix
    expect "English captions" "&Open" "$(drv text "$MAIN" Button 1)"
    for i in 0 1; do
        drv select "$MAIN" ComboBox 2 "$i" >/dev/null
        expect "restart notice" "For changes, please restart" "$(message)"
        [ "$(ini_value HASH LANG)" == de ] && break
    done
    expect "the language is stored" de "$(ini_value HASH LANG)"
    expect "captions change at the next start only" "&Open" "$(drv text "$MAIN" Button 1)"
    stop_quarix
    start_quarix MD5 "$DIGITS"
    expect "German open button" "Ö&ffnen" "$(drv text "$MAIN" Button 1)"
    expect "both clipboard buttons" "Zwischen&ablage|Zwischen&ablage" "$(drv text "$MAIN" Button 3)|$(drv text "$MAIN" Button 4)"
    expect "context-menu caption with its blank" " -> &Kontextmenü" "$(drv text "$MAIN" Button 9)"
    expect "translator" "Übersetzung: Quarix-Team" "$(label 6)"
    expect "the list shows the stored name" de "$(drv text "$MAIN" ComboBox 2)"
    drv settext "$MAIN" Edit 2 "$MD5_DIGITS" >/dev/null
    click 5
    expect "German message" "Hash stimmt überein" "$(message)"
    click 6
    expect "German about text" "Deutsche Übersetzung" "$(drv text About Static 2)"
    expect "German Info2" $'Nachfolgeprodukt von Kestrune\r\nÜber Spenden freuen wir uns.\r\nMehr auf der Website https://www.quarix.example' \
        "$(wine "$driver" text About Static 3 </dev/null)"
    drv click About Button 1 >/dev/null
    drv waitgone About >/dev/null || fail "the about window stays"
    stop_quarix
    ;;
position)
    printf '[POSITION]\r\nTOP=120\r\nleft=140\r\n' >"$prog/quarix.ini"
    start_quarix
    expect "the window where it was" "140 120" "$(drv pos "$MAIN" | cut -d' ' -f1-2)"
    stop_quarix
    expect "closing writes the top edge" 120 "$(ini_value POSITION TOP)"
    expect "closing writes the left edge" 140 "$(ini_value POSITION left)"
    printf '[HASH]\r\nSelect=75\r\n' >"$prog/quarix.ini"
    start_quarix
    expect "an index beyond the list keeps entry 10" 10 "$(drv index "$MAIN" ComboBox 1)"
    stop_quarix
    printf '[HASH]\r\nSelect=-1\r\n' >"$prog/quarix.ini"
    start_quarix
    expect "-1 selects nothing" -1 "$(drv index "$MAIN" ComboBox 1)"
    stop_quarix
    ;;
context_menu)
    key='HKCR\*\shell\QUARIX'
    wine reg query "$key" </dev/null >/dev/null 2>&1 && { fail "the entry exists before the test"; exit 1; }
    folder=$(winpath "$prog")
    folder=${folder%\\}\\
    start_quarix
    click 9
    no_box "an administrator gets no message"
    query=$(wine reg query "$key" /s </dev/null 2>/dev/null | tr -d '\r')
    grep -qF "(Default)    REG_SZ    Open with quarix" <<<"$query" && echo "ok: caption" || fail "caption: $query"
    grep -qF "Icon    REG_SZ    \"${folder}QUARIX.exe\",0" <<<"$query" && echo "ok: icon" || fail "icon: $query"
    grep -qF "REG_SZ    \"${folder}QUARIX.exe\" \"%1\"" <<<"$query" && echo "ok: command" || fail "command: $query"
    grep -qF 'shell\QUARIX\Command' <<<"$query" && echo "ok: Command key" || fail "Command key: $query"
    expect "MAIN/Select written" 1 "$(ini_value MAIN Select)"
    click 9
    wine reg query "$key" </dev/null >/dev/null 2>&1 && fail "the second click leaves the entry" || echo "ok: removed"
    expect "MAIN/Select kept" 1 "$(ini_value MAIN Select)"
    stop_quarix
    # Not an administrator: only the notice.
    printf '[HASH]\r\n' >"$prog/quarix.ini"
    QUARIX_TEST_NOT_ADMIN=1 start_quarix
    click 9
    expect "the notice" $'So that you can easily check any file.You must start this program as admin\r\nPlease restart as admin' \
        "$(wine "$driver" msgtext "$BOX" </dev/null)"
    drv press "$BOX" OK >/dev/null
    wine reg query "$key" </dev/null >/dev/null 2>&1 && fail "the registry was changed" || echo "ok: registry untouched"
    expect "settings untouched" "" "$(ini_value MAIN Select)"
    stop_quarix
    ;;
virus_scan)
    bin=$work/bin
    mkdir -p "$bin"
    printf '#!/bin/sh\nprintf "%%s\\n" "$@" >>"%s"\n' "$work/opened.txt" >"$bin/xdg-open"
    chmod +x "$bin/xdg-open"
    export PATH="$bin:$PATH"
    start_quarix
    click 8
    sleep 1
    [ -e "$work/opened.txt" ] && fail "an empty result opened $(cat "$work/opened.txt")" || echo "ok: empty result opens nothing"
    drv settext "$MAIN" Edit 3 "$MD5_DIGITS" >/dev/null
    click 8
    for _ in $(seq 1 100); do [ -s "$work/opened.txt" ] && break; sleep 0.1; done
    expect "the scan page" "https://www.virustotal.com/latest-scan/$MD5_DIGITS" "$(cat "$work/opened.txt" 2>/dev/null)"
    rm -f "$work/opened.txt"
    drv settext "$MAIN" Edit 3 "x/../?a=1 b" >/dev/null
    click 8
    for _ in $(seq 1 100); do [ -s "$work/opened.txt" ] && break; sleep 0.1; done
    expect "typed text stays inside the path" "https://www.virustotal.com/latest-scan/x%2F..%2F%3Fa%3D1%20b" \
        "$(cat "$work/opened.txt" 2>/dev/null)"
    stop_quarix
    ;;
about)
    start_quarix
    click 6
    expect "about title line" "$MAIN" "$(drv text About Static 1 | cut -c1-12)"
    expect "Info2 in three lines" $'successor product from Kestrune\r\nBut donation are welcome.\r\nMore infos on my site https://www.quarix.example' \
        "$(wine "$driver" text About Static 3 </dev/null)"
    expect "Info1 is empty" "" "$(drv text About Static 2)"
    drv click About Button 1 >/dev/null
    drv waitgone About >/dev/null || fail "the about window stays"
    click 6
    drv close About >/dev/null
    drv waitgone About >/dev/null || fail "the about window stays after WM_CLOSE"
    stop_quarix
    ;;
errors)
    # A file another program holds open: the CRC entry cannot open it.
    stop_file=$work/release
    (exec wine "$holdfile" "$(winpath "$work/digits.txt")" "$(winpath "$work")\\release" </dev/null >"$work/hold.out" 2>&1) &
    hold_pid=$!
    for _ in $(seq 1 100); do grep -q held "$work/hold.out" 2>/dev/null && break; sleep 0.1; done
    start_quarix
    drv settext "$MAIN" Edit 1 "$DIGITS" >/dev/null
    drv select "$MAIN" ComboBox 1 64 >/dev/null
    click 2
    text=$(message)
    [[ "$text" == "Cannot open file \"$DIGITS\"."* ]] && echo "ok: error box" || fail "error box: [$text]"
    expect "status keeps the wait text" "Please wait..." "$(label 3)"
    expect "no result" "" "$(hashin_text)"
    touch "$stop_file"
    wait "$hold_pid" 2>/dev/null
    click 2
    expect "the program goes on" cbf43926 "$(hashin_text)"
    stop_quarix
    # A file nobody else may open, given at start: the size probe fails, the
    # rest of the start is skipped, the window opens with its design state.
    rm -f "$stop_file"
    (exec wine "$holdfile" "$(winpath "$work/kib.bin")" "$(winpath "$work")\\release" exclusive </dev/null \
        >"$work/exclusive.out" 2>&1) &
    hold_pid=$!
    for _ in $(seq 1 100); do grep -q held "$work/exclusive.out" 2>/dev/null && break; sleep 0.1; done
    printf '[HASH]\r\nSelect=12\r\n' >"$prog/quarix.ini"
    (cd "$prog" && exec wine QUARIX.exe "$KIB" </dev/null >"$work/quarix.out" 2>&1) &
    quarix_pid=$!
    text=$(drv msgtext QUARIX)
    [[ "$text" == "Cannot open file \"$KIB\"."* ]] && echo "ok: error box at start" || fail "error box at start: [$text]"
    drv press QUARIX OK >/dev/null || fail "the error box does not close"
    expect "Datei shows the argument" "$KIB" "$(datei)"
    expect "Label5 empty" "" "$(label 5)"
    expect "settings not read" 10 "$(drv index "$MAIN" ComboBox 1)"
    expect "no languages listed" 0 "$(drv count "$MAIN" ComboBox 2)"
    touch "$stop_file"
    wait "$hold_pid" 2>/dev/null
    stop_quarix
    # A language text the formatter rejects: the error box at start, then the window.
    printf '[ABOUT]\r\nInfo2=bad %%d pattern\r\n' >"$prog/lang/en.ini"
    (cd "$prog" && exec wine QUARIX.exe </dev/null >"$work/quarix.out" 2>&1) &
    quarix_pid=$!
    # The box comes while the main window is still hidden: it is the only window, titled after the program.
    expect "format error at start" "Format 'bad %d pattern' invalid or incompatible with argument" \
        "$(drv msgtext QUARIX)"
    drv press QUARIX OK >/dev/null || fail "the error box does not close"
    drv find "$MAIN" >/dev/null || fail "no main window after the error"
    click 6
    expect "the about window keeps its design texts" \
        $'\r\n.|successor product from Kestrune\r\nBut donation are welcome. More infos on my site\r\nhttps://www.quarix.example' \
        "$(wine "$driver" text About Static 2 </dev/null)|$(wine "$driver" text About Static 3 </dev/null)"
    drv click About Button 1 >/dev/null
    stop_quarix
    ;;
resources)
    exe=$app_dir/QUARIX.exe
    case "$(x86_64-w64-mingw32-objdump -f "$exe" | grep -o 'file format .*')" in
    "file format pei-x86-64") version="2, 0, 1, 65" ;;
    "file format pei-i386") version="2, 0, 1, 68" ;;
    *) fail "not a Windows program" ;;
    esac
    rc=$(x86_64-w64-mingw32-windres -J coff -i "$exe" -O rc 2>/dev/null)
    grep -qF "FILEVERSION ${version:-?}" <<<"$rc" && echo "ok: file version $version" || fail "file version"
    grep -qF "VALUE \"FileVersion\", \"${version//, /.}\"" <<<"$rc" && echo "ok: version text" || fail "version text"
    grep -q '^1 14 /\* RT_GROUP_ICON' <<<"$rc" && echo "ok: icon" || fail "no icon 1"
    for needle in 'level=""asInvoker""' '>true/pm</dpiAware>' '>PerMonitorV2</dpiAwareness>' \
                  'name=""Microsoft.Windows.Common-Controls"" version=""6.0.0.0""'; do
        grep -qF "$needle" <<<"$rc" && echo "ok: manifest $needle" || fail "manifest lacks $needle"
    done
    dlls=$(x86_64-w64-mingw32-objdump -p "$exe" | sed -n 's/.*DLL Name: //p' | tr 'A-Z' 'a-z' | sort | tr '\n' ' ')
    expect "only system libraries" "advapi32.dll comctl32.dll comdlg32.dll gdi32.dll kernel32.dll msvcrt.dll shell32.dll user32.dll " "$dlls"
    [ -f "$app_dir/lang/en.ini" ] && [ -f "$app_dir/lang/de.ini" ] && echo "ok: languages beside the program" || fail "lang/"
    ;;
*)
    echo "unknown case $case_name"
    exit 2
    ;;
esac

if [ "$failures" -ne 0 ]; then
    echo "$failures checks failed"
    exit 1
fi
echo "all checks passed"
