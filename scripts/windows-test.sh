#!/usr/bin/env bash
# Builds the Windows plug-in ADVTWK2.DLL with MinGW-w64 (build-win32/) and the native
# program (build/), then tests the DLL under Wine:
#   - its export and import tables (objdump -p);
#   - a run without a display: the dialog cannot be shown, the script is still written;
#   - under Xvfb: a thread of the test host works the options dialog and the error box;
#   - script and briefing byte for byte against the native `advtwk2 generate`;
#   - GetPrivateProfileStringA under Wine against the POSIX INI reader.
# Usage: scripts/windows-test.sh [FLIGHT.json...]  (default: examples/*.json and
# tests/flights/*.json). Exit status 0 when every check passed.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
. scripts/common.sh

bash scripts/packages.sh "${BUILD_PACKAGES[@]}"
bash scripts/windows-packages.sh
jobs=$(nproc 2>/dev/null || echo 2)

configure build-win32 -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-mingw-i686.cmake" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo
ninja -C build-win32 -j "$jobs"
configure build -DCMAKE_BUILD_TYPE=RelWithDebInfo
ninja -C build -j "$jobs" advtwk2 advtwk2_ini_probe

hostdir=$root/build-win32/host
work=$root/build-win32/wine-tests
rm -rf "$work"
mkdir -p "$work"

export WINEPREFIX=$root/build-win32/wineprefix
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
export WINEARCH=win32
# One locale for Wine's system locale and the native country code (1, the US).
unset LC_ALL LC_CTYPE
export LANG=en_US.UTF-8
xvfb_pid=""

cleanup() {
  timeout 30 wineserver -k >/dev/null 2>&1 || true
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; fi
}
trap cleanup EXIT

# no_display COMMAND...: runs COMMAND without an X display.
no_display() { (unset DISPLAY; "$@"); }

if [ ! -f "$WINEPREFIX/system.reg" ]; then
  echo "Making the Wine prefix $WINEPREFIX"
  no_display timeout 300 wineboot -u >/dev/null 2>&1
  timeout 120 wineserver -w
fi

failures=0
pass() { echo "PASS $*"; }
fail() { echo "FAIL $*"; failures=$((failures + 1)); }

# wine_run SECONDS PROGRAM ARGS...: runs a Windows program of the host folder.
wine_run() {
  local seconds=$1
  shift
  timeout "$seconds" wine "$hostdir/$1" "${@:2}"
}

# ---------------------------------------------------------------- export and imports
check_tables() {
  local dump
  dump=$(i686-w64-mingw32-objdump -p "$hostdir/ADVTWK2.DLL")
  grep -q "file format pei-i386" <<<"$dump" && grep -qP '^Magic\s+010b\s+\(PE32\)' <<<"$dump" &&
    pass "ADVTWK2.DLL is PE32 for i386" ||
    fail "ADVTWK2.DLL is not PE32 for i386"
  local exports
  exports=$(sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p' <<<"$dump" | grep -E '^\s*\[ *[0-9]+\]' | sed 's/.*\] //')
  [ "$exports" = "WriteAdv" ] && pass "one export, WriteAdv" || fail "exports: $(echo $exports)"
  local dlls
  dlls=$(grep "DLL Name:" <<<"$dump" | sed 's/.*DLL Name: //' | sort | tr '\n' ' ')
  local bad=""
  for dll in $dlls; do
    case "${dll^^}" in
      KERNEL32.DLL | USER32.DLL | MSVCRT.DLL | QXDLGS.DLL | QXSUPP.DLL) ;;
      *) bad="$bad $dll" ;;
    esac
  done
  [ -z "$bad" ] && pass "imports only system DLLs and the host libraries ($dlls)" ||
    fail "unexpected imports:$bad"
  for pair in "QXDLGS.DLL:1 2 3 5 8 18 19" "QXSUPP.dll:9 11 26 34 45 46 48 52"; do
    local lib=${pair%%:*} want=${pair#*:}
    local block got named
    block=$(awk -v lib="$lib" '/DLL Name:/ {on = ($3 == lib)} on' <<<"$dump")
    got=$(grep -E '^\s+[0-9a-f]{8}\s+[0-9]+\s+<none>' <<<"$block" | awk '{print $2}' | sort -n | tr '\n' ' ')
    named=$(grep -cE '^\s+[0-9a-f]{5,8}\s+[0-9]+\s+[A-Za-z_]' <<<"$block" || true)
    [ "${got% }" = "$want" ] && [ "$named" -eq 0 ] && pass "$lib imported by ordinal only ($want)" ||
      fail "$lib imports: ordinals '${got% }', $named by name"
  done
}

# ---------------------------------------------------------------- resources
# resource_has WHAT TEXT: the decompiled resources hold TEXT.
resource_has() {
  if grep -qF -- "$2" <<<"$resources"; then pass "resource: $1"; else fail "resource: $1 (no '$2')"; fi
}

check_resources() {
  resources=$(i686-w64-mingw32-windres -i "$hostdir/ADVTWK2.DLL" -O rc)
  resource_has "MainDialog 186x74" '"MAINDIALOG" DIALOG 0, 0, 186, 74'
  # WS_POPUP | WS_CAPTION | DS_CENTER | DS_MODALFRAME | DS_SYSMODAL, DS_SETFONT for the
  # font; no WS_SYSMENU.
  resource_has "dialog style" 'STYLE 0x80c008c2'
  resource_has "dialog caption" 'CAPTION "TWKAGRVP 2.0 - More options"'
  resource_has "dialog font" 'FONT 8, "MS Sans Serif"'
  resource_has "icon item 20x20 at 5,49" '"TARNWICK_ICON", 65535, "STATIC", 0x50000003, 5, 49, 20, 20'
  resource_has "one icon image" '"TARNWICK_ICON" 14 /* RT_GROUP_ICON */'
  resource_has "icon image 32x32, 16 colours" '"\040\040\020\000", 1, 4,'
  resource_has "file version 2.0.0.6" 'FILEVERSION 2, 0, 0, 6'
}

# ---------------------------------------------------------------- runs of the test host
# expect_line FILE TEXT WHAT: FILE holds a line equal to TEXT (CR LF line ends).
expect_line() {
  if grep -qxF "$2"$'\r' "$1"; then pass "$3"; else fail "$3 (no line '$2' in $1)"; fi
}

# switches_are FILE TAKEOFF LANDING WHAT
switches_are() {
  expect_line "$1" $'\tCopilotAnnouncesTakeOff = '"$2" "$4: take-off callouts $2"
  expect_line "$1" $'\tAnnounceLanding = '"$3" "$4: landing message $3"
}

example=$(ls examples/*.json 2>/dev/null | head -1 || true)

run_headless() {
  local out=$work/headless
  mkdir -p "$out"
  local log=$out/run.log
  no_display wine_run 120 advtwk2_testhost.exe "$root/$example" "$out/flight.adv" 2>&1 |
    tr -d '\r' >"$log" || true
  if grep -qx 'result 1' "$log"; then
    pass "headless run gives result 1"
  else
    fail "headless run: $(tr '\n' ' ' <"$log")"
  fi
  [ -s "$out/flight.adv" ] && pass "headless run wrote the script" || fail "headless run wrote no script"
  [ -s "$out/flight.brf" ] && pass "headless run wrote the briefing" || fail "headless run wrote no briefing"
  [ -s "$out/flight.adv" ] && switches_are "$out/flight.adv" 0 0 "headless (dialog not shown)"
}

start_xvfb() {
  local fd_file=$work/xvfb-display
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$fd_file" >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 100); do
    [ -s "$fd_file" ] && break
    sleep 0.1
  done
  [ -s "$fd_file" ] || { fail "Xvfb did not start"; return 1; }
  export DISPLAY=":$(head -1 "$fd_file")"
}

stop_xvfb() {
  timeout 30 wineserver -k >/dev/null 2>&1 || true
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; fi
  xvfb_pid=""
  unset DISPLAY
}

# dialog_run SCENARIO OUTPUT: the test host with its dialog driver; prints the log file.
dialog_run() {
  local log=$work/dialog-$1.log
  wine_run 120 advtwk2_testhost.exe "$root/$example" "$2" --dialog "$1" >"$log" 2>&1 || true
  tr -d '\r' <"$log" >"$log.txt"
  echo "$log.txt"
}

run_dialogs() {
  start_xvfb || return 0
  local out=$work/dialog
  mkdir -p "$out"
  local log
  for case in "inspect 0 0" "takeoff-once 1 0" "takeoff-twice 0 0" "landing 0 1" "escape 0 0"; do
    set -- $case
    log=$(dialog_run "$1" "$out/$1.adv")
    if grep -q '^FAIL' "$log" || ! grep -qx 'result 1' "$log"; then
      fail "dialog $1: $(grep -E '^(FAIL|result)' "$log" | tr '\n' ';')"
    else
      pass "dialog $1: driver found no fault, result 1"
    fi
    [ -s "$out/$1.adv" ] && switches_are "$out/$1.adv" "$2" "$3" "dialog $1"
  done
  # Two calls in one process: the boxes open unchecked again, and what the second run
  # uses is what its dialog showed.
  log=$(dialog_run "takeoff-once+ok" "$out/twice.adv")
  if grep -q '^FAIL' "$log" || [ "$(grep -c '^result 1$' "$log")" -ne 2 ]; then
    fail "two calls: $(grep -E '^(FAIL|result)' "$log" | tr '\n' ';')"
  else
    pass "two calls in one process: both results 1"
  fi
  [ -s "$out/twice.adv" ] && switches_are "$out/twice.adv" 1 0 "first of two calls"
  [ -s "$out/twice-2.adv" ] && switches_are "$out/twice-2.adv" 0 0 "second call, boxes untouched" ||
    fail "second call wrote no script"

  grep -qx 'after Escape the dialog is open' "$work/dialog-escape.log.txt" &&
    pass "Escape leaves the dialog open" || fail "Escape closed the dialog"

  local missing='Z:\no-such-folder-advtwk2\flight.adv'
  log=$(dialog_run error-box "$missing")
  grep -q '^FAIL' "$log" && fail "error box: $(grep '^FAIL' "$log" | tr '\n' ';')" ||
    pass "error box \"Can't open\" with caption \"Error\" found and closed"
  grep -qxF "error box: Can't open $missing" "$log" && pass "error box names the path" ||
    fail "error box text: $(grep 'error box' "$log" | head -1)"
  grep -qx 'result 2' "$log" && pass "missing folder gives result 2" ||
    fail "missing folder: $(grep result "$log")"
  [ ! -e /no-such-folder-advtwk2 ] && pass "no script or briefing for a missing folder" ||
    fail "something was written for a missing folder"
  stop_xvfb
}

# ---------------------------------------------------------------- byte-for-byte comparison
# The lines that differ by design: the run's date, the INI path in its Windows form,
# and the three drawn values of every weather area.
mask() {
  sed -E -e 's/^(DESCRIPTION "Generated by ).*/\1<date>/' \
         -e 's/^(; Ini FileName\.+: ).*/\1<path>/' \
         -e 's/^(\tWEATHER_CHAR [^,]*), [^,]*, [^,]*, [^,]*(\r?)$/\1, <r>, <r>, <r>\2/' "$1"
}

compare_flight() {
  local flight=$1 name
  name=$(basename "$flight" .json)
  local native=$work/compare/native wine=$work/compare/wine
  mkdir -p "$native" "$wine"
  SOURCE_DATE_EPOCH=0 ./build/advtwk2 generate "$flight" -o "$native/$name.adv" \
    --host-dir "$root/sample-host" --no-takeoff-announce --no-landing-announce >/dev/null ||
    { fail "compare $name: native generate failed"; return; }
  no_display wine_run 120 advtwk2_testhost.exe "$root/$flight" "$wine/$name.adv" \
    >"$wine/$name.log" 2>&1 || { fail "compare $name: Wine run failed"; return; }
  for ext in adv brf; do
    if [ ! -f "$wine/$name.$ext" ]; then
      fail "compare $name.$ext: not written under Wine"
    elif cmp -s <(mask "$native/$name.$ext") <(mask "$wine/$name.$ext"); then
      pass "compare $name.$ext: byte for byte equal (masked lines aside)"
    else
      fail "compare $name.$ext differs:"
      diff <(mask "$native/$name.$ext") <(mask "$wine/$name.$ext") | head -20 | cat -A | cut -c1-160 || true
    fi
  done
}

# ---------------------------------------------------------------- INI reader comparison
compare_ini() {
  local out=$work/ini
  mkdir -p "$out"
  # The sections as the runway readers ask for them, and one that no file has.
  local sections=(DEPARTURE_RWY ARRIVAL_RWY MISSING_SECTION)
  for ini in tests/ini/*.ini; do
    local name
    name=$(basename "$ini" .ini)
    ./build/advtwk2_ini_probe "$ini" "${sections[@]}" >"$out/$name.posix" 2>&1 || true
    no_display wine_run 60 advtwk2_ini_probe.exe "Z:${root//\//\\}\\tests\\ini\\$name.ini" \
      "${sections[@]}" 2>&1 | tr -d '\r' >"$out/$name.wine" || true
    if cmp -s "$out/$name.posix" "$out/$name.wine"; then
      pass "INI $name: the POSIX reader answers as GetPrivateProfileStringA"
    else
      fail "INI $name: the POSIX reader differs from GetPrivateProfileStringA (< POSIX, > Wine):"
      diff "$out/$name.posix" "$out/$name.wine" | head -20 || true
    fi
  done
}

check_tables
check_resources
if [ -n "$example" ]; then
  run_headless
  run_dialogs
else
  fail "no example flight under examples/"
fi
flights=("$@")
if [ ${#flights[@]} -eq 0 ]; then
  flights=($(ls examples/*.json tests/flights/*.json 2>/dev/null || true))
fi
for flight in "${flights[@]}"; do compare_flight "$flight"; done
compare_ini

echo "Windows tests: $failures failed"
[ "$failures" -eq 0 ]
