#!/usr/bin/env bash
# The program under wine, driven by quarix_guidriver from another process.
# Usage: gui_test.sh CASE BUILD_DIR_OF_QUARIX GUIDRIVER HOLDFILE SHOWRECORDER CATALOGUE_SIZE
# Every case runs in a program folder of its own (QUARIX.exe, lang/ and a
# quarix.ini there, so the settings stay inside it) and leaves the registry
# as it found it. Needs the wine session of scripts/wine-env.sh (DISPLAY,
# WINEPREFIX, or the lane that CTest hands it).
set -uo pipefail

case_name=$1
app_dir=$2
driver=$3
holdfile=$4
recorder=${5:-}
catalogue_size_tool=${6:-}

# The lane CTest gave this case ("id:N,slots:1"): a wine prefix and X server
# of its own (scripts/wine-env.sh).
if [ -n "${CTEST_RESOURCE_GROUP_0_WINE_LANE:-}" ]; then
    lane=$(sed -E 's/^id:([^,]+),.*/\1/' <<<"$CTEST_RESOURCE_GROUP_0_WINE_LANE")
    source "$(dirname "${BASH_SOURCE[0]}")/../../../build/wine/lanes/$lane/env" || exit 1
fi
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
    chattr -i "$prog" 2>/dev/null
    rm -rf "$work"
}
trap finish EXIT

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# The driver's answer as it is. Each failure of the driver's own says why
# on stderr; an end that fails without a word is wine's, which under load
# now and then ends a process before it has asked anything: the driver is
# then asked once or twice more.
drv_raw() {
    local answer status attempt
    for attempt in 1 2 3; do
        answer=$(wine "$driver" "$@" </dev/null 2>"$work/driver.err")
        status=$?
        [ "$status" -ne 0 ] && [ -z "$answer" ] && [ ! -s "$work/driver.err" ] || break
        echo "driver $*: ended without a word (try $attempt)" >&2
    done
    [ -z "$answer" ] || printf '%s\n' "$answer"
    [ "$status" -eq 0 ] || echo "driver $*: $(tr -d '\r' <"$work/driver.err")" >&2
    return "$status"
}

# The driver's answer without line-end carriage returns.
drv() {
    drv_raw "$@" | tr -d '\r'
    return "${PIPESTATUS[0]}"
}

expect() { # what, expected, actual
    if [ "$2" == "$3" ]; then echo "ok: $1"; else fail "$1: expected [$2], got [$3]"; fi
}

# The number of entries of the algorithm list, as the catalogue has it
# (quarix_catalogue_size), into $entries; asked again like the driver.
read_catalogue_size() {
    for _ in 1 2 3; do
        entries=$(wine "$catalogue_size_tool" </dev/null 2>/dev/null | tr -d '\r')
        [[ $entries =~ ^[0-9]+$ ]] && return 0
    done
    fail "no entry count from quarix_catalogue_size: [$entries]"
    entries="no count"
}

winpath() { winepath -w "$1" 2>/dev/null | tr -d '\r'; }

start_quarix() {
    (cd "$prog" && exec wine QUARIX.exe "$@" </dev/null >"$work/quarix.out" 2>&1) &
    quarix_pid=$!
    drv find "$MAIN" >/dev/null || fail "the main window does not appear"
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
    tr -d '\r' <"$prog/quarix.ini" | sed '1s/^\xEF\xBB\xBF//' | awk -v s="[$1]" -v k="$2" '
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

pos() { drv pos "$MAIN" | cut -d' ' -f1-2; }
has_style() { # what, style bit, window, class, selector
    local style
    style=$(drv style "$3" "$4" "$5")
    if [ -n "$style" ] && (( 0x$style & $2 )); then echo "ok: $1"; else fail "$1: style [$style]"; fi
}
hold_pid=""
hold_file() { # file [exclusive]: another program holds it open until release_file
    rm -f "$work/release"
    (exec wine "$holdfile" "$(winpath "$1")" "$(winpath "$work")\\release" ${2:-} </dev/null >"$work/hold.out" 2>&1) &
    hold_pid=$!
    for _ in $(seq 1 100); do grep -q held "$work/hold.out" 2>/dev/null && break; sleep 0.1; done
}
release_file() {
    touch "$work/release"
    wait "$hold_pid" 2>/dev/null
    hold_pid=""
}
utf16_file() { # text: UTF-16LE with its mark, as Windows editors save
    printf '\xff\xfe'
    printf '%s' "$1" | iconv -f UTF-8 -t UTF-16LE
}
SS_NOPREFIX=0x80
fake_browser() { # winebrowser hands web addresses to xdg-open: this one writes them to opened.txt
    mkdir -p "$work/bin"
    printf '#!/bin/sh\nprintf "%%s\\n" "$@" >>"%s"\n' "$work/opened.txt" >"$work/bin/xdg-open"
    chmod +x "$work/bin/xdg-open"
    export PATH="$work/bin:$PATH"
}

MD5_DIGITS=25f9e794323b453885f5181f1b624d0b
printf '123456789' >"$work/digits.txt"
printf 'abc' >"$work/abc.txt"
head -c 1536 /dev/zero >"$work/kib.bin"
DIGITS=$(winpath "$work/digits.txt")
ABC=$(winpath "$work/abc.txt")
KIB=$(winpath "$work/kib.bin")

# Sourced by another case list (gui_platform_test.sh): the harness only.
[ "${QUARIX_GUI_HARNESS_ONLY:-0}" = 1 ] && return 0

case "$case_name" in
no_arguments)
    start_quarix
    version=$(sed -n 's/.*QUARIX_VERSION_TEXT "\(.*\)"/\1/p' "$app_dir/generated/QuarixVersion.h")
    expect "the title names the version" "Quarix $version" "$(drv title "$MAIN")"
    expect "Datei is empty" "" "$(datei)"
    expect "Label5 is empty" "" "$(label 5)"
    read_catalogue_size
    expect "every catalogue entry in the list" "$entries" "$(drv count "$MAIN" ComboBox 1)"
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
                 "no such entry|$DIGITS||-1" "Snefru 128|$DIGITS|486d27b1f5f4a20dee14cc466eda9069|35" \
                 "Snefru 256 |$DIGITS|1c7dedc33125af7517970b97b635777ffba8905d7a0b359776e3e683b115f992|36" \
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
        "$(drv_raw text About Static 3)"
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
    read_catalogue_size
    printf '[HASH]\r\nSelect=%s\r\n' "$entries" >"$prog/quarix.ini"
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
        "$(drv_raw msgtext "$BOX")"
    drv press "$BOX" OK >/dev/null
    wine reg query "$key" </dev/null >/dev/null 2>&1 && fail "the registry was changed" || echo "ok: registry untouched"
    expect "settings untouched" "" "$(ini_value MAIN Select)"
    stop_quarix
    ;;
virus_scan)
    fake_browser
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
        "$(drv_raw text About Static 3)"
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
    drv find "$BOX" >/dev/null || fail "no error box"
    expect "the box up: no calculation in progress any more" "....." "$(label 3)"
    text=$(message)
    [[ "$text" == "Cannot open file \"$DIGITS\"."* ]] && echo "ok: error box" || fail "error box: [$text]"
    expect "the status after the box" "....." "$(label 3)"
    expect "no result" "" "$(hashin_text)"
    touch "$stop_file"
    wait "$hold_pid" 2>/dev/null
    click 2
    expect "the program goes on" cbf43926 "$(hashin_text)"
    stop_quarix
    # (A file given at start that cannot be opened: case unusable_argument.)
    # A language text the formatter rejects: the error box at start, then the window.
    printf '[ABOUT]\r\nInfo1=Still shown\r\nInfo2=bad %%d pattern\r\n' >"$prog/lang/en.ini"
    (cd "$prog" && exec wine QUARIX.exe </dev/null >"$work/quarix.out" 2>&1) &
    quarix_pid=$!
    # The box comes while the main window is still hidden: it is the only window, titled after the program.
    expect "format error at start" "Format 'bad %d pattern' invalid or incompatible with argument" \
        "$(drv msgtext QUARIX)"
    drv press QUARIX OK >/dev/null || fail "the error box does not close"
    drv find "$MAIN" >/dev/null || fail "no main window after the error"
    click 6
    expect "Info1, and the design text where Info2 was rejected" \
        $'Still shown|successor product from Kestrune\r\nBut donation are welcome. More infos on my site\r\nhttps://www.quarix.example' \
        "$(drv_raw text About Static 2)|$(drv_raw text About Static 3)"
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
    for needle in 'level=""asInvoker""' '>true/pm</dpiAware>' '>PerMonitorV2, PerMonitor</dpiAwareness>' \
                  'name=""Microsoft.Windows.Common-Controls"" version=""6.0.0.0""'; do
        grep -qF "$needle" <<<"$rc" && echo "ok: manifest $needle" || fail "manifest lacks $needle"
    done
    dlls=$(x86_64-w64-mingw32-objdump -p "$exe" | sed -n 's/.*DLL Name: //p' | tr 'A-Z' 'a-z' | sort | tr '\n' ' ')
    expect "only system libraries" "advapi32.dll comctl32.dll comdlg32.dll gdi32.dll kernel32.dll msvcrt.dll ole32.dll shell32.dll user32.dll " "$dlls"
    [ -f "$app_dir/lang/en.ini" ] && [ -f "$app_dir/lang/de.ini" ] && echo "ok: languages beside the program" || fail "lang/"
    ;;
minimised_close)
    printf '[POSITION]\r\nTOP=120\r\nleft=140\r\n' >"$prog/quarix.ini"
    start_quarix
    expect "the stored position" "140 120" "$(pos)"
    drv syscommand "$MAIN" minimize >/dev/null
    for _ in $(seq 1 50); do [ "$(pos)" != "140 120" ] && break; sleep 0.1; done
    echo "minimised: $(pos)"
    stop_quarix
    expect "the restored top edge is stored" 120 "$(ini_value POSITION TOP)"
    expect "the restored left edge is stored" 140 "$(ini_value POSITION left)"
    start_quarix
    expect "the next start opens where the window was" "140 120" "$(pos)"
    stop_quarix
    ;;
off_screen_position)
    start_quarix
    centred=$(pos)
    width=$(drv pos "$MAIN" | cut -d' ' -f3)
    stop_quarix
    # Off every monitor, or with the title bar out of reach: above the
    # screen, one row of it at the foot, only its icon or its buttons beside
    # an edge (the screen is 1280 x 1024).
    for stored in "-32000 -32000" "5000 5000" "-3000 300" "300 -3000" "300 -264" "300 1023" "1200 300" \
                  "$((80 - width)) 300"; do
        read -r left top <<<"$stored"
        printf '[POSITION]\r\nTOP=%s\r\nleft=%s\r\n' "$top" "$left" >"$prog/quarix.ini"
        start_quarix
        expect "stored at $stored, the title bar out of reach: centred" "$centred" "$(pos)"
        stop_quarix
    done
    printf '[POSITION]\r\nTOP=0\r\nleft=0\r\n' >"$prog/quarix.ini"
    start_quarix
    expect "a window in the corner stays there" "0 0" "$(pos)"
    stop_quarix
    printf '[POSITION]\r\nTOP=900\r\nleft=1000\r\n' >"$prog/quarix.ini"
    start_quarix
    expect "a window partly on the screen stays where it was" "1000 900" "$(pos)"
    stop_quarix
    ;;
error_box_keys)
    hold_file "$work/digits.txt"
    start_quarix
    drv settext "$MAIN" Edit 1 "$DIGITS" >/dev/null
    drv select "$MAIN" ComboBox 1 64 >/dev/null
    click 2
    drv find "$BOX" >/dev/null || fail "no error box"
    drv key "$BOX" Escape >/dev/null
    drv waitgone "$BOX" >/dev/null || fail "Escape leaves the error box open"
    sleep 0.5
    kill -0 "$quarix_pid" 2>/dev/null && echo "ok: Escape goes on" || fail "Escape ended the program"
    click 2
    drv syscommand "$BOX" close >/dev/null
    drv waitgone "$BOX" >/dev/null || fail "the close button leaves the error box open"
    sleep 0.5
    kill -0 "$quarix_pid" 2>/dev/null && echo "ok: the close button goes on" || fail "the close button ended the program"
    expect "the window still answers" "....." "$(label 3)"
    click 2
    expect "the Abort button's caption" "&Abort" "$(drv text "$BOX" Button 2)"
    drv press "$BOX" Abort >/dev/null
    wait "$quarix_pid"
    expect "Abort ends the program" 1 "$?"
    quarix_pid=""
    release_file
    ;;
settings_locked)
    printf '[HASH]\r\nSelect=12\r\nLANG=EN\r\n\r\n[POSITION]\r\nTOP=120\r\nleft=140\r\n\r\n[MAIN]\r\nSelect=1\r\n' \
        >"$prog/quarix.ini"
    cp "$prog/quarix.ini" "$work/original.ini"
    # Another program holds the file (it saves it) while the program starts.
    hold_file "$prog/quarix.ini" exclusive
    (cd "$prog" && exec wine QUARIX.exe </dev/null >"$work/quarix.out" 2>&1) &
    quarix_pid=$!
    # The main window's start reports it; the about window, which reads it
    # too, says it no second time.
    text=$(drv msgtext QUARIX)
    [[ "$text" == "Cannot open file \""*"quarix.ini\"."* ]] && echo "ok: the start reports it" || fail "start: [$text]"
    drv press QUARIX OK >/dev/null
    drv find "$MAIN" >/dev/null || fail "no main window after the error"
    no_box "one report at start"
    click 6
    expect "the about window has the built-in language's texts" \
        $'successor product from Kestrune\r\nBut donation are welcome.\r\nMore infos on my site https://www.quarix.example' \
        "$(drv_raw text About Static 3)"
    drv click About Button 1 >/dev/null
    drv waitgone About >/dev/null || fail "the about window stays"
    # A pick while it is still held: reported, nothing written.
    drv select "$MAIN" ComboBox 1 9 >/dev/null
    text=$(message)
    [[ "$text" == "Cannot open file \""*"quarix.ini\"."* ]] && echo "ok: the pick reports it" || fail "pick: [$text]"
    release_file
    cmp -s "$work/original.ini" "$prog/quarix.ini" && echo "ok: nothing lost while held" || fail "changed while held"
    # Closing after the release writes no position over the one it could not read.
    stop_quarix
    cmp -s "$work/original.ini" "$prog/quarix.ini" && echo "ok: nothing lost at close" ||
        fail "close wrote over it: $(tr -d '\r' <"$prog/quarix.ini" | tr '\n' ' ')"
    start_quarix
    expect "the next start has it all" "140 120|12" "$(pos)|$(drv index "$MAIN" ComboBox 1)"
    stop_quarix
    ;;
settings_unwritable_at_close)
    # Another program reads the file and lets nobody write it while the
    # window closes. (Wine lets root write a read-only file, so that road
    # of a failing write cannot be shown here.)
    printf '[HASH]\r\nSelect=12\r\n\r\n[POSITION]\r\nTOP=120\r\nleft=140\r\n' >"$prog/quarix.ini"
    cp "$prog/quarix.ini" "$work/original.ini"
    start_quarix
    hold_file "$prog/quarix.ini" reader
    drv close "$MAIN" >/dev/null
    text=$(drv msgtext "$BOX")
    [[ "$text" == "Unable to write to "*"quarix.ini" ]] && echo "ok: the failure is reported" || fail "box: [$text]"
    drv press "$BOX" OK >/dev/null
    for _ in $(seq 1 100); do kill -0 "$quarix_pid" 2>/dev/null || break; sleep 0.1; done
    if kill -0 "$quarix_pid" 2>/dev/null; then
        fail "the window stays open"
    else
        wait "$quarix_pid"
        expect "then the window closes" 0 "$?"
        quarix_pid=""
    fi
    release_file
    cmp -s "$work/original.ini" "$prog/quarix.ini" && echo "ok: the file is whole" || fail "the file changed"
    ;;
settings_folder_locked)
    # A locked-down program folder: its quarix.ini may be written, but no new
    # file be made beside it. The Linux immutable flag does that to a folder
    # under wine (it needs root and a file system that has it, as ext4).
    printf '[HASH]\r\nSelect=12\r\n' >"$prog/quarix.ini"
    start_quarix
    centred=$(pos)
    chattr +i "$prog" || fail "the folder cannot be locked here"
    touch "$prog/probe" 2>/dev/null && fail "the locked folder takes new files"
    drv select "$MAIN" ComboBox 1 9 >/dev/null
    no_box "a pick in the locked folder is stored without a word"
    expect "the pick is stored" 9 "$(ini_value HASH Select)"
    stop_quarix
    expect "closing stores the position" "$centred" "$(ini_value POSITION left) $(ini_value POSITION TOP)"
    chattr -i "$prog"
    expect "nothing else in the folder" "QUARIX.exe lang quarix.ini" "$(LC_ALL=C ls -A "$prog" | tr '\n' ' ' | sed 's/ $//')"
    ;;
end_session)
    start_quarix
    centred=$(pos)
    expect "the window lets the session end" 1 "$(drv endsession "$MAIN")"
    expect "the session's end stores the position" "$centred" "$(ini_value POSITION left) $(ini_value POSITION TOP)"
    stop_quarix
    ;;
nested_error_boxes)
    # Another program reads the settings file and lets nobody write it: a
    # pick fails in the error box, and while that box is up the session's
    # end fails in a second one above it.
    start_quarix
    hold_file "$prog/quarix.ini" reader
    drv select "$MAIN" ComboBox 1 9 >/dev/null
    drv find "$BOX" >/dev/null || fail "no error box for the pick"
    expect "the window lets the session end" 1 "$(drv endsession "$MAIN")"
    for box in "the session's end" "the pick"; do
        text=$(drv msgtext "$BOX")
        [[ "$text" == "Unable to write to "*"quarix.ini" ]] && echo "ok: $box: its error" || fail "$box: [$text]"
        expect "$box: its Abort button" "&Abort" "$(drv text "$BOX" Button 2)"
        drv press "$BOX" OK >/dev/null || fail "$box: OK does not close the box"
    done
    drv waitgone "$BOX" >/dev/null || fail "an error box stays"
    release_file
    # The boxes took their Abort buttons with them: the file dialog's Cancel cancels.
    click 1
    expect "the file dialog's Cancel" "Cancel" "$(drv text "$BOX" Button 3)"
    drv press "$BOX" CANCEL >/dev/null || fail "the file dialog has no Cancel button"
    drv waitgone "$BOX" >/dev/null || fail "the file dialog stays"
    expect "cancelled: Datei unchanged" "" "$(datei)"
    stop_quarix
    ;;
device_files)
    # Devices and a pipe where a file is expected: each is named in an error
    # at once; none is read (a read of a port or a pipe may never end).
    mkfifo "$work/fifo"
    FIFO=$(winpath "$work/fifo")
    start_quarix
    for name in NUL COM1 AUX CON "$FIFO"; do
        drv settext "$MAIN" Edit 1 "$name" >/dev/null
        click 2
        expect "$name: the calculation says what it is" "Cannot open file \"$name\". It is not a regular file." \
            "$(message)"
        expect "$name: no result" "" "$(hashin_text)"
    done
    stop_quarix
    # Given at start: the size probe says it, as for any file it cannot open.
    (cd "$prog" && exec wine QUARIX.exe "$FIFO" </dev/null >"$work/quarix.out" 2>&1) &
    quarix_pid=$!
    expect "the size probe at start says it" "Cannot open file \"$FIFO\". It is not a regular file." \
        "$(drv msgtext QUARIX)"
    drv press QUARIX OK >/dev/null || fail "the error box does not close"
    drv find "$MAIN" >/dev/null || fail "no main window after the error"
    expect "no size shown" "" "$(label 5)"
    stop_quarix
    ;;
unusable_argument)
    # A file given at start that cannot be used (missing, a device, a folder,
    # one another program holds for itself): its error box, then the rest of
    # the start with the user's settings, and the close saves the place.
    mkdir "$work/folder"
    hold_file "$work/kib.bin" exclusive
    for entry in "$(winpath "$work/missing.bin")|$(winpath "$work/missing.bin")" 'NUL|\\.\NUL' \
                 "$(winpath "$work/folder")|$(winpath "$work/folder")" "$KIB|$KIB"; do
        IFS='|' read -r argument shown <<<"$entry"
        printf '[HASH]\r\nSelect=12\r\nLANG=de\r\n\r\n[POSITION]\r\nTOP=120\r\nleft=140\r\n' >"$prog/quarix.ini"
        (cd "$prog" && exec wine QUARIX.exe "$argument" </dev/null >"$work/quarix.out" 2>&1) &
        quarix_pid=$!
        text=$(drv msgtext QUARIX)
        [[ "$text" == "Cannot open file \"$shown\"."* ]] && echo "ok: $argument: the error box" ||
            fail "$argument: the error box: [$text]"
        drv press QUARIX OK >/dev/null || fail "$argument: the error box does not close"
        drv find "$MAIN" >/dev/null || fail "$argument: no main window after the error"
        no_box "$argument: no other box"
        expect "$argument: Datei and the file line" "$shown|" "$(datei)|$(label 5)"
        expect "$argument: the stored pick, place and language" "12|140 120|Ö&ffnen|2|de" \
            "$(drv index "$MAIN" ComboBox 1)|$(pos)|$(drv text "$MAIN" Button 1)|$(drv count "$MAIN" ComboBox 2)|$(drv text "$MAIN" ComboBox 2)"
        # The place is saved at close: it is taken out of the file meanwhile.
        printf '[HASH]\r\nSelect=12\r\nLANG=de\r\n' >"$prog/quarix.ini"
        stop_quarix
        expect "$argument: the close saves the place" "140 120" "$(ini_value POSITION left) $(ini_value POSITION TOP)"
    done
    release_file
    ;;
language_unreadable)
    # A language file another program holds, and a language name that is a
    # device (com1.ini in any folder is the serial port): one error box,
    # the built-in texts, and the rest of the start as usual.
    hold_file "$prog/lang/de.ini" exclusive
    for language in de com1; do
        printf '[HASH]\r\nLANG=%s\r\n' "$language" >"$prog/quarix.ini"
        (cd "$prog" && exec wine QUARIX.exe MD5 "$DIGITS" </dev/null >"$work/quarix.out" 2>&1) &
        quarix_pid=$!
        text=$(drv msgtext QUARIX)
        [[ "$text" == "Cannot open file \""*"lang\\$language.ini\"."* ]] && echo "ok: $language: the error box" ||
            fail "$language: the error box: [$text]"
        [ "$language" == de ] || expect "$language: the reason" "It is not a regular file." "${text##*\". }"
        drv press QUARIX OK >/dev/null || fail "$language: the error box does not close"
        # The about window reads the same file: no second box before the window.
        drv find "$MAIN" >/dev/null || fail "$language: no main window after the error"
        expect "$language: the built-in captions" "&Open|unknown" "$(drv text "$MAIN" Button 1)|$(label 6)"
        expect "$language: the list shows the stored name" "$language" "$(drv text "$MAIN" ComboBox 2)"
        expect "$language: the start computes the digest" "$MD5_DIGITS" "$(hashin_text)"
        drv settext "$MAIN" Edit 2 "$MD5_DIGITS" >/dev/null
        click 5
        expect "$language: compare gives its verdict" "Hash OK" "$(message)"
        no_box "$language: no error after the verdict"
        stop_quarix
    done
    release_file
    ;;
prefix_labels)
    tom="$work/Tom & Jerry.avi"
    printf 'abc' >"$tom"
    printf '[MAIN]\r\nTRANSLATE=Tom & Jerry\r\n[ABOUT]\r\nInfo1=Fish & Chips\r\nInfo2=A & B%%sC && D%%sE\r\n' \
        >"$prog/lang/xx.ini"
    printf '[HASH]\r\nLANG=xx\r\n' >"$prog/quarix.ini"
    start_quarix "$(winpath "$tom")"
    expect "the file line shows the name" "File: Tom & Jerry.avi 3.00 B" "$(label 5)"
    has_style "the file line shows & as it is" $SS_NOPREFIX "$MAIN" Static 5
    expect "the translator" "Tom & Jerry" "$(label 6)"
    has_style "the translator's & as it is" $SS_NOPREFIX "$MAIN" Static 6
    has_style "the status line too" $SS_NOPREFIX "$MAIN" Static 3
    click 6
    expect "Info1" "Fish & Chips" "$(drv text About Static 2)"
    has_style "Info1's & as it is" $SS_NOPREFIX About Static 2
    has_style "Info2's & as it is" $SS_NOPREFIX About Static 3
    drv click About Button 1 >/dev/null
    stop_quarix
    ;;
unicode_files)
    utf16_file $'[MAIN]\r\nOpen=Ö&ffnen\r\nClose=Schl&ießen\r\n[Program]\r\nHashok=Alles gut ✓\r\n' >"$prog/lang/en.ini"
    utf16_file $'[HASH]\r\nSelect=12\r\nLANG=En\r\n' >"$prog/quarix.ini"
    start_quarix
    expect "the entry from a UTF-16 settings file" 12 "$(drv index "$MAIN" ComboBox 1)"
    expect "the language from it" En "$(drv text "$MAIN" ComboBox 2)"
    expect "En keeps the design captions (built-in: Clo&se)" "&Open|&Close|-> Clipboard" \
        "$(drv text "$MAIN" Button 1)|$(drv text "$MAIN" Button 7)|$(drv text "$MAIN" Button 3)"
    drv settext "$MAIN" Edit 3 abc >/dev/null
    drv settext "$MAIN" Edit 2 ABC >/dev/null
    click 5
    expect "the message from a UTF-16 en.ini" "Alles gut ✓" "$(message)"
    drv select "$MAIN" ComboBox 1 9 >/dev/null
    stop_quarix
    expect "written back whole as UTF-8" "efbbbf" "$(head -c 3 "$prog/quarix.ini" | od -An -tx1 | tr -d ' \n')"
    expect "no UTF-16 left in it" 0 "$(tr -cd '\000' <"$prog/quarix.ini" | wc -c)"
    expect "its keys" "9|En" "$(ini_value HASH Select)|$(ini_value HASH LANG)"
    # "en" in lower case, a plain UTF-8 en.ini with captions of its own.
    printf '[MAIN]\r\nClose=Schl&ießen\r\n[Program]\r\nHashok=Passt\r\n' >"$prog/lang/en.ini"
    printf '[HASH]\r\nLANG=en\r\n' >"$prog/quarix.ini"
    start_quarix
    expect "en keeps the design captions" "&Close" "$(drv text "$MAIN" Button 7)"
    drv settext "$MAIN" Edit 3 abc >/dev/null
    drv settext "$MAIN" Edit 2 abc >/dev/null
    click 5
    expect "the message from the changed en.ini" "Passt" "$(message)"
    stop_quarix
    ;;
local_app_data)
    # No settings file beside the program: it lives under LOCALAPPDATA, which
    # wine sets from the prefix's profile whatever the environment says. What
    # is there is kept aside and put back.
    rm -f "$prog/quarix.ini"
    local_dir=$(winepath -u "$(wine cmd /c echo %LOCALAPPDATA% </dev/null 2>/dev/null | tr -d '\r')" 2>/dev/null)
    [ -d "$local_dir" ] || { fail "no LOCALAPPDATA folder [$local_dir]"; exit 1; }
    settings=$local_dir/quarix/quarix.ini
    [ -e "$local_dir/quarix" ] && mv "$local_dir/quarix" "$work/quarix-kept"
    put_back() {
        rm -rf "$local_dir/quarix"
        [ -e "$work/quarix-kept" ] && mv "$work/quarix-kept" "$local_dir/quarix"
    }
    trap 'put_back; finish' EXIT
    start_quarix
    expect "a first start: entry 10" 10 "$(drv index "$MAIN" ComboBox 1)"
    stop_quarix
    [ -f "$settings" ] && echo "ok: closing creates quarix\\quarix.ini" || fail "no $settings"
    grep -q '^\[POSITION\]' "$settings" && echo "ok: with the position" || fail "no position in it"
    printf '[HASH]\r\nSelect=12\r\nLANG=de\r\n[POSITION]\r\nTOP=120\r\nleft=140\r\n' >"$settings"
    start_quarix
    expect "the user's settings are used" "12|140 120|Ö&ffnen" \
        "$(drv index "$MAIN" ComboBox 1)|$(pos)|$(drv text "$MAIN" Button 1)"
    click 6
    expect "the about window reads the language there" "Deutsche Übersetzung" "$(drv text About Static 2)"
    drv click About Button 1 >/dev/null
    drv select "$MAIN" ComboBox 1 9 >/dev/null
    expect "a pick is stored there" 9 "$(tr -d '\r' <"$settings" | sed -n 's/^Select=//p' | head -1)"
    stop_quarix
    [ -e "$prog/quarix.ini" ] && fail "a settings file appeared beside the program" || echo "ok: none beside the program"
    ;;
virus_scan_limits)
    fake_browser
    start_quarix
    for dots in . .. ...; do
        drv settext "$MAIN" Edit 3 "$dots" >/dev/null
        click 8
        no_box "the text $dots shows nothing"
        [ -e "$work/opened.txt" ] && fail "$dots opened $(cat "$work/opened.txt")" || echo "ok: $dots opens nothing"
    done
    drv settext "$MAIN" Edit 3 "$(head -c 3000 /dev/zero | tr '\0' 'a')" >/dev/null
    click 8
    expect "an overlong address is refused" \
        "The virus-scan address would be 3039 characters long, more than the 2048 a web address may have; nothing was opened." \
        "$(message)"
    sleep 1
    [ -e "$work/opened.txt" ] && fail "the long text opened something" || echo "ok: nothing opened"
    drv settext "$MAIN" Edit 3 "$MD5_DIGITS" >/dev/null
    click 8
    for _ in $(seq 1 100); do [ -s "$work/opened.txt" ] && break; sleep 0.1; done
    expect "the program goes on" "https://www.virustotal.com/latest-scan/$MD5_DIGITS" "$(cat "$work/opened.txt" 2>/dev/null)"
    stop_quarix
    ;;
virus_scan_shown)
    # The shell starts the https handler with the program's show command:
    # a recorder in the browser's place writes down what it got.
    key='HKCR\https\shell\open\command'
    original=$(wine reg query "$key" /ve </dev/null 2>/dev/null | tr -d '\r' | sed -n 's/.*REG_[A-Z_]*SZ    //p')
    cp "$recorder" "$work/recorder.exe"
    restore_handler() { wine reg add "$key" /ve /t REG_EXPAND_SZ /d "$original" /f </dev/null >/dev/null 2>&1; }
    trap 'restore_handler; finish' EXIT
    wine reg add "$key" /ve /d "\"$(winpath "$work/recorder.exe")\" \"%1\"" /f </dev/null >/dev/null 2>&1
    start_quarix
    drv settext "$MAIN" Edit 3 "$MD5_DIGITS" >/dev/null
    click 8
    for _ in $(seq 1 100); do [ -s "$work/recorder.exe.txt" ] && break; sleep 0.1; done
    expect "the page is opened shown (SW_SHOWNORMAL)" \
        "show=1 flags=1 url=https://www.virustotal.com/latest-scan/$MD5_DIGITS" \
        "$(tr -d '\r' <"$work/recorder.exe.txt" 2>/dev/null)"
    stop_quarix
    ;;
read_only_argument)
    head -c 1536 /dev/zero >"$work/readonly.bin"
    chmod a-w "$work/readonly.bin"
    start_quarix "$(winpath "$work/readonly.bin")"
    no_box "a read-only file at start"
    expect "the size probe goes on" "File: readonly.bin 1.50 KiB" "$(label 5)"
    expect "and the rest of the start" 2 "$(drv count "$MAIN" ComboBox 2)"
    stop_quarix
    ;;
compare_empty_computed)
    start_quarix
    drv settext "$MAIN" Edit 2 "$MD5_DIGITS" >/dev/null
    click 5
    no_box "compare with an empty computed digest"
    stop_quarix
    ;;
clipboard_owner)
    start_quarix MD5 "$DIGITS"
    click 3
    expect "copied" "$MD5_DIGITS" "$(drv getclip)"
    owner=$(drv clipowner)
    [[ "$owner" == "$MAIN"* ]] && echo "ok: the main window owns the clipboard" || fail "clipboard owner: [$owner]"
    stop_quarix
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
