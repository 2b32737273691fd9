#!/usr/bin/env bash
# Runs the Windows installer silently under Wine, in a fresh prefix of its own, as a user would,
# and checks what it puts where and which driver the installed program binds:
#   1. no board maker's driver: into the 64-bit Program Files, the stand-in beside the
#      program, which opens its window;
#   2. a maker's ZELTIX.dll that sees two boards arrives in the system folder, and the panel
#      is installed again into another folder: the first installation goes, stand-in and all,
#      no stand-in comes beside the program, and the program binds the maker's DLL and says so;
#   3. installed once more, in place, with the simulated board ticked: it gets a folder and a
#      Start-menu entry of its own, and that copy binds the stand-in, the program the maker's;
#   4. uninstalled: the folders, Start-menu entries and uninstall entry go, the maker's DLL stays.
#
#   installer_test.sh WINE INSTALLER FAKE_MAKER_DLL PROGRAM_FILES_LIST STAND_IN_FILES_LIST
# WINE is the build's Wine wrapper; the lists name what the program's folder and the stand-in
# hold, a path a line, as the packages list them.
set -euo pipefail
wine=$1
installer=$2
maker_dll=$3
mapfile -t program_files <"$4"
mapfile -t stand_in_files <"$5"
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../support/virtual_display.sh
. "$here/../support/virtual_display.sh"
# shellcheck source=../wine/wineserver.sh
. "$here/../wine/wineserver.sh"

work=$(mktemp -d)
# The wrapper's settings in a prefix of this test's own, which Wine's server is told of too.
export TARVEL_WINE_PREFIX=$work/prefix WINEPREFIX=$work/prefix
# No menu entries made on this machine from the Start-menu entries the installer creates.
export XDG_DATA_HOME=$work/xdg-data

display_pid=
cleanup() {
    wineserver -k 2>/dev/null || true
    [ -z "$display_pid" ] || kill "$display_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}
step() { echo "== $*"; }

start_virtual_display "$work" || fail "no virtual display"
[ ${#program_files[@]} -gt 0 ] && [ ${#stand_in_files[@]} -gt 0 ] || fail "empty file lists"

step "fresh 64-bit prefix"
"$wine" wineboot --init >/dev/null 2>&1
wineserver -w

drive_c=$WINEPREFIX/drive_c
default_windows='C:\Program Files\Tarvel Family Test Panel'
default_dir="$drive_c/Program Files/Tarvel Family Test Panel"
# Wine quotes an argument that holds a blank, and the installer takes /D= only unquoted, so the
# folder chosen here has none; the default folder has blanks enough.
chosen_windows='C:\TarvelPanel'
chosen_dir="$drive_c/TarvelPanel"
simulated_dir="$chosen_dir/Simulated board"
system32=$drive_c/windows/system32
start_menu="$drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Tarvel Family Test Panel"
program_entry="$start_menu/Tarvel Family Test Panel.lnk"
simulated_entry="$start_menu/Tarvel Family Test Panel (simulated board).lnk"
uninstall_entry="$start_menu/Uninstall Tarvel Family Test Panel.lnk"
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tarvel Family Test Panel'
window_title='^Tarvel Family Sample Program$'
# The start-up message's box is captioned with the application's name, the program's own.
message_title='^tarvel-panel$'

run_installer() {
    "$wine" "$installer" /S "$@" || fail "the installer failed ($*)"
    wineserver -w
}

expect_files() {
    local folder=$1 file
    shift
    for file in "$@"; do
        [ -f "$folder/$file" ] || fail "missing: $folder/$file"
    done
}
expect_absent() {
    local path
    for path in "$@"; do
        [ ! -e "$path" ] || fail "should not be there: $path"
    done
}

# A Start-menu entry starts the given program in its folder, with the program's own icon.
expect_shortcut() {
    local shortcut=$1 program=$2 expected read
    [ -f "$shortcut" ] || fail "no Start-menu entry $shortcut"
    expected=$(printf '%s\n%s\n%s,0' "$program" "${program%\\*}" "$program")
    read=$(python3 "$here/read_shortcut.py" "$shortcut")
    [ "$read" = "$expected" ] || fail "$shortcut: $(tr '\n' '|' <<<"$read")"
}

# Wine's reg, run once; sets reg_output (its output and errors, without Windows' line ends) and
# reg_status. Every check compares what this one run printed, and shows it when it differs.
reg_query() {
    reg_status=0
    reg_output=$("$wine" reg query "$@" 2>&1) || reg_status=$?
    reg_output=${reg_output//$'\r'/}
}
# The uninstall entry holds NAME with the value given.
expect_uninstall_value() {
    local name=$1 expected=$2 value
    reg_query "$uninstall_key" /v "$name"
    value=$(sed -n "s/^ *$name *REG_[A-Z]* *//p" <<<"$reg_output")
    [ "$reg_status" -eq 0 ] && [ "$value" = "$expected" ] ||
        fail "uninstall entry: $name is '$value', not '$expected'; reg query exited" \
            "$reg_status, printing: $reg_output"
}
expect_no_uninstall_entry() {
    reg_query "$uninstall_key"
    [ "$reg_status" -ne 0 ] && grep -qi 'unable to find' <<<"$reg_output" ||
        fail "the uninstall entry is still there, or reg failed: reg query exited" \
            "$reg_status, printing: $reg_output"
}

# Starts a program of the installation with Wine's loader reporting the DLLs it binds, and
# waits for a window titled as given. The log is left in $work/$name.log.
start_program() {
    local name=$1 program=$2 title=$3
    WINEDEBUG=+loaddll "$wine" "$program" >"$work/$name.log" 2>&1 &
    local pid=$!
    for _ in $(seq 1 120); do
        if xdotool search --onlyvisible --name "$title" >/dev/null 2>&1; then
            return 0
        fi
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.5
    done
    grep -v ':loaddll:' "$work/$name.log" | tail -n 20 >&2 || true
    fail "$name: no window titled $title"
}
stop_programs() {
    wineserver -k 2>/dev/null || true
    wineserver -w
}

# The ZELTIX.dll the program of this run bound, as Wine's loader names it.
bound_driver() {
    grep -i -o 'Loaded L"[^"]*ZELTIX\.dll"' "$work/$1.log" | sed 's/\\\\/\\/g' | sort -u
}
expect_bound() {
    local bound
    bound=$(bound_driver "$1")
    case ${bound,,} in
        *"${2,,}\\zeltix.dll\"") ;;
        *) fail "$1 bound '${bound:-no ZELTIX.dll}', not the one in $2" ;;
    esac
}

# Every DLL of the program's folder is one that the program of this run loaded from there, so
# that none lies where Windows or Qt would not look for it.
expect_loads_its_dlls() {
    local name=$1 folder=$2 loaded file
    loaded=$(grep -o 'Loaded L"[^"]*"' "$work/$name.log" |
        sed -e 's/^Loaded L"//' -e 's/"$//' -e 's/\\\\/\\/g')
    for file in "${program_files[@]}"; do
        [[ $file == *.dll ]] || continue
        grep -qixF "$folder\\${file//\//\\}" <<<"$loaded" ||
            fail "$name did not load $file from $folder"
    done
}

step "1. install without a board maker's driver"
run_installer
expect_files "$default_dir" "${program_files[@]}" "${stand_in_files[@]}" Uninstall.exe
expect_absent "$drive_c/Program Files (x86)/Tarvel Family Test Panel" \
    "$default_dir/Simulated board" "$simulated_entry"
expect_shortcut "$program_entry" "$default_windows\tarvel-panel.exe"
[ -f "$uninstall_entry" ] || fail "no Start-menu entry $uninstall_entry"
expect_uninstall_value UninstallString "\"$default_windows\Uninstall.exe\""
# The stand-in sees one board, so no message comes before the window.
start_program stand-in-beside "$default_dir/tarvel-panel.exe" "$window_title"
expect_bound stand-in-beside "$default_windows"
expect_loads_its_dlls stand-in-beside "$default_windows"
stop_programs

step "2. the maker's driver arrives; install again, elsewhere"
cp "$maker_dll" "$system32/ZELTIX.dll"
maker_sum=$(sha256sum <"$system32/ZELTIX.dll")
run_installer "/D=$chosen_windows"
expect_absent "$default_dir"
expect_files "$chosen_dir" "${program_files[@]}" Uninstall.exe
expect_absent "${stand_in_files[@]/#/$chosen_dir/}" "$simulated_dir" "$simulated_entry"
expect_shortcut "$program_entry" "$chosen_windows\tarvel-panel.exe"
start_program maker "$chosen_dir/tarvel-panel.exe" "$message_title"
expect_bound maker 'C:\windows\system32'
expect_loads_its_dlls maker "$chosen_windows"
stop_programs

step "3. install again in place, the simulated board ticked"
run_installer /SIMULATED=1
expect_files "$chosen_dir" "${program_files[@]}"
expect_absent "${stand_in_files[@]/#/$chosen_dir/}"
expect_files "$simulated_dir" "${program_files[@]}" "${stand_in_files[@]}"
expect_shortcut "$program_entry" "$chosen_windows\tarvel-panel.exe"
expect_shortcut "$simulated_entry" "$chosen_windows\Simulated board\tarvel-panel.exe"
start_program simulated "$simulated_dir/tarvel-panel.exe" "$window_title"
expect_bound simulated "$chosen_windows\Simulated board"
expect_loads_its_dlls simulated "$chosen_windows\Simulated board"
start_program maker-beside-simulated "$chosen_dir/tarvel-panel.exe" "$message_title"
expect_bound maker-beside-simulated 'C:\windows\system32'
stop_programs

step "4. uninstall"
"$wine" "$chosen_dir/Uninstall.exe" /S || fail "the uninstaller failed"
# It copies itself away, starts the copy and returns; the copy does the work.
wineserver -w
expect_absent "$chosen_dir" "$start_menu"
expect_no_uninstall_entry
[ "$(sha256sum <"$system32/ZELTIX.dll")" = "$maker_sum" ] || fail "the maker's DLL was changed"
echo "the installer installs, places the stand-in, and uninstalls as it should"
