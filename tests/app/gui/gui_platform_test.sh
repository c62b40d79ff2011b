#!/usr/bin/env bash
# The program under wine where Windows differs from a plain reading of the
# API: the current folder moves under a relative file argument, and file
# names may hold unpaired surrogates. Same arguments and harness as
# gui_test.sh: CASE BUILD_DIR_OF_QUARIX GUIDRIVER HOLDFILE.
QUARIX_GUI_HARNESS_ONLY=1 source "$(dirname "${BASH_SOURCE[0]}")/gui_test.sh" "$@"

# Two files of one name: data.bin in the program's folder (the current folder
# at start) and another in a second folder the open dialog goes to.
other=$work/other
mkdir -p "$other"
printf 'abc' >"$prog/data.bin"
printf '123456789' >"$other/data.bin"
MD5_ABC=900150983cd24fb0d6963f7d28e17f72
PROG_DATA=$(winpath "$prog/data.bin")
OTHER=$(winpath "$other")

# Opens the dialog, goes to the other folder there (which makes it the
# current folder of the program), and cancels.
browse_other_folder_and_cancel() {
    click 1
    drv settext "$BOX" ComboBoxEx32 "#1148" "$OTHER" >/dev/null || fail "no file name box in the dialog"
    drv press "$BOX" OK >/dev/null || fail "the dialog does not go to the folder"
    drv press "$BOX" Cancel >/dev/null || fail "the dialog does not cancel"
    drv waitgone "$BOX" >/dev/null
}

case "$case_name" in
relative_argument)
    start_quarix data.bin
    expect "Datei holds the absolute path" "$PROG_DATA" "$(datei)"
    expect "Label5 names the file" "File: data.bin 3.00 B" "$(label 5)"
    browse_other_folder_and_cancel
    expect "Datei kept" "$PROG_DATA" "$(datei)"
    click 2
    expect "the file named at start is computed" "$MD5_ABC" "$(hashin_text)"
    stop_quarix
    ;;
relative_two_arguments)
    start_quarix MD5 data.bin
    expect "computed at start" "$MD5_ABC" "$(hashin_text)"
    expect "Datei holds the absolute path" "$PROG_DATA" "$(datei)"
    browse_other_folder_and_cancel
    click 2
    expect "the same file after the dialog" "$MD5_ABC" "$(hashin_text)"
    stop_quarix
    ;;
*) echo "unknown case $case_name"; exit 2 ;;
esac

[ "$failures" -eq 0 ] || { echo "$failures checks failed"; exit 1; }
echo "all checks passed"
