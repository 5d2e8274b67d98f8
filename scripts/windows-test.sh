#!/usr/bin/env bash
# Builds the Windows plug-in ADVTWK2.DLL with MinGW-w64 (build-win32/: the cdecl and the
# stdcall plug-in, stripped, with unstripped copies) and the native program (build/),
# then tests the DLL under Wine:
#   - the export and import tables (objdump -p) of both plug-ins, and their stripping;
#   - their version resources as Windows reads them: each names its convention;
#   - a run without a display: the dialog cannot be shown, the script is still written;
#   - under Xvfb: a thread of the test host works the options dialog and the error box;
#   - script and briefing byte for byte against the native `advtwk2 generate`, with the
#     same seed, date, country code and dialog answers, on the example, the test flights
#     and random flights (tests/windows/random_flights.py), masking only the INI path;
#   - both plug-ins over stand-in host libraries of both calling conventions;
#   - a host that set a French C-runtime locale before the call;
#   - allocation failure inside the plug-in, with and without a second MinGW runtime
#     in the process: result 2 or 7, no abort, nothing left behind;
#   - temporary files in folders near the path limit, and CreateFileA failing for them:
#     the earlier script and briefing stay unless the run ends whole;
#   - GetPrivateProfileStringA under Wine against the POSIX INI reader.
# Usage: scripts/windows-test.sh [FLIGHT.json...]  (default: examples/*.json and
# tests/flights/*.json, then the random flights). Environment: ADVTWK2_RANDOM_FLIGHTS
# (how many, default 200; 0 none), ADVTWK2_RANDOM_SEED (default 1),
# ADVTWK2_CHECK_HOST_LOCALE (0: no byte comparison under a French host locale).
# Exit status 0 when every check passed.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
. scripts/common.sh

bash scripts/packages.sh "${BUILD_PACKAGES[@]}"
bash scripts/windows-packages.sh
jobs=$(nproc 2>/dev/null || echo 2)
started=$SECONDS

configure build-win32 -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-mingw-i686.cmake" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo
ninja -C build-win32 -j "$jobs"
configure build -DCMAKE_BUILD_TYPE=RelWithDebInfo
ninja -C build -j "$jobs" advtwk2 advtwk2_ini_probe

hostdir=$root/build-win32/host
releasedir=$root/build-win32/release
unstrippeddir=$root/build-win32/unstripped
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

# wine_run SECONDS PROGRAM ARGS...: runs a Windows program of the host folder and
# prints its output with CR removed. The output goes through a file, never a pipe: the
# Wine server that a run starts inherits the run's output, and would hold a pipe (and
# keep its reader waiting) until the server exits, seconds after the run.
wine_run() {
  local seconds=$1 raw status=0
  shift
  raw=$(mktemp "$work/wine-output.XXXXXX")
  timeout "$seconds" wine "$hostdir/$1" "${@:2}" >"$raw" 2>&1 </dev/null || status=$?
  tr -d '\r' <"$raw"
  rm -f "$raw"
  return "$status"
}

# ---------------------------------------------------------------- export and imports
# check_tables DLL LABEL
check_tables() {
  local file=$1 label=$2 dump
  dump=$(i686-w64-mingw32-objdump -p "$file")
  grep -q "file format pei-i386" <<<"$dump" && grep -qP '^Magic\s+010b\s+\(PE32\)' <<<"$dump" &&
    pass "$label is PE32 for i386" ||
    fail "$label is not PE32 for i386"
  local exports
  exports=$(sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p' <<<"$dump" | grep -E '^\s*\[ *[0-9]+\]' | sed 's/.*\] //')
  [ "$exports" = "WriteAdv" ] && pass "$label: one export, WriteAdv" || fail "$label exports: $(echo $exports)"
  local dlls
  dlls=$(grep "DLL Name:" <<<"$dump" | sed 's/.*DLL Name: //' | sort | tr '\n' ' ')
  local bad=""
  for dll in $dlls; do
    case "${dll^^}" in
      KERNEL32.DLL | USER32.DLL | MSVCRT.DLL | QXDLGS.DLL | QXSUPP.DLL) ;;
      *) bad="$bad $dll" ;;
    esac
  done
  [ -z "$bad" ] && pass "$label imports only system DLLs and the host libraries ($dlls)" ||
    fail "$label: unexpected imports:$bad"
  for pair in "QXDLGS.DLL:1 2 3 5 8 18 19" "QXSUPP.dll:9 11 26 34 45 46 48 52"; do
    local lib=${pair%%:*} want=${pair#*:}
    local block got named
    block=$(awk -v lib="$lib" '/DLL Name:/ {on = ($3 == lib)} on' <<<"$dump")
    got=$(grep -E '^\s+[0-9a-f]{8}\s+[0-9]+\s+<none>' <<<"$block" | awk '{print $2}' | sort -n | tr '\n' ' ')
    named=$(grep -cE '^\s+[0-9a-f]{5,8}\s+[0-9]+\s+[A-Za-z_]' <<<"$block" || true)
    [ "${got% }" = "$want" ] && [ "$named" -eq 0 ] && pass "$label: $lib imported by ordinal only ($want)" ||
      fail "$label: $lib imports: ordinals '${got% }', $named by name"
  done
}

# The release plug-ins carry no symbols or debug sections; the unstripped copies do.
check_stripping() {
  local folder
  for folder in "" stdcall/; do
    local release=$releasedir/${folder}ADVTWK2.DLL unstripped=$unstrippeddir/${folder}ADVTWK2.DLL
    if i686-w64-mingw32-objdump -h "$release" | grep -q '\.debug_' ||
      [ -n "$(i686-w64-mingw32-nm "$release" 2>/dev/null | head -1)" ]; then
      fail "release/${folder}ADVTWK2.DLL is not stripped"
    else
      pass "release/${folder}ADVTWK2.DLL is stripped ($(stat -c %s "$release") bytes)"
    fi
    i686-w64-mingw32-objdump -h "$unstripped" | grep -q '\.debug_info' &&
      pass "unstripped/${folder}ADVTWK2.DLL keeps its debug information" ||
      fail "unstripped/${folder}ADVTWK2.DLL has no debug information"
  done
  cmp -s "$releasedir/ADVTWK2.DLL" "$hostdir/ADVTWK2.DLL" &&
    pass "the test host's ADVTWK2.DLL is the release one" ||
    fail "the test host's ADVTWK2.DLL differs from release/ADVTWK2.DLL"
  # Whichever convention the export has, it is one instruction sequence apart: the
  # stdcall export removes its 8 bytes of arguments.
  local code
  code=$(i686-w64-mingw32-objdump -d "$unstrippeddir/stdcall/ADVTWK2.DLL")
  awk '/<_WriteAdv@8>:/ {on = 1} on && /\tret/ {print; exit}' <<<"$code" | grep -q 'ret  *\$0x8' &&
    pass "stdcall/ADVTWK2.DLL: WriteAdv removes its arguments (ret 8)" ||
    fail "stdcall/ADVTWK2.DLL: WriteAdv does not end in ret 8"
}

# ---------------------------------------------------------------- resources
# resource_has WHAT TEXT: the decompiled resources hold TEXT.
resource_has() {
  if grep -qF -- "$2" <<<"$resources"; then pass "resource: $1"; else fail "resource: $1 (no '$2')"; fi
}

check_resources() {
  resources=$(i686-w64-mingw32-windres -i "$releasedir/ADVTWK2.DLL" -O rc)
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
  resource_has "product version 2.0.0.6" 'PRODUCTVERSION 2, 0, 0, 6'
}

# The two builds tell themselves apart by their version resource, as Windows reads it
# (GetFileVersionInfoA, what the file's properties show): the description and the
# comment name the calling convention of WriteAdv, and only that one; the versions and
# the maker are the release's.
check_version_resources() {
  local folder convention other probe
  for folder in "" stdcall/; do
    [ -z "$folder" ] && convention=cdecl other=stdcall || convention=stdcall other=cdecl
    local file="Z:${releasedir//\//\\}\\${folder//\//\\}ADVTWK2.DLL" label=${folder}ADVTWK2.DLL
    probe=$(no_display wine_run 60 advtwk2_version_probe.exe "$file" FileDescription Comments ProductVersion \
      FileVersion CompanyName LegalCopyright ProductName 2>&1) || { fail "version resource of $label: $probe"; continue; }
    local line
    for line in "FileDescription: Tarnwick Adventure Generator for RVP (WriteAdv $convention build)" \
      "ProductVersion: 2.0.0.6" "FileVersion: 2.0.0.6" "CompanyName: ADVTWK2 project" \
      "ProductName: Tarnwick Adventure Generator" "fixed 2.0.0.6 2.0.0.6"; do
      grep -qxF "$line" <<<"$probe" && pass "version resource of $label: $line" ||
        fail "version resource of $label: no '$line' in: $(tr '\n' ';' <<<"$probe")"
    done
    grep -q "^Comments: .*\b$convention\b" <<<"$probe" && ! grep -q "^Comments: .*\b$other\b" <<<"$probe" &&
      pass "version resource of $label: the comment names $convention alone" ||
      fail "version resource of $label: $(grep '^Comments' <<<"$probe")"
    grep -qE "^LegalCopyright: Copyright \(C\) [0-9]{4}(-[0-9]{4})? ADVTWK2 project$" <<<"$probe" &&
      pass "version resource of $label: $(grep '^LegalCopyright' <<<"$probe")" ||
      fail "version resource of $label: $(grep '^LegalCopyright' <<<"$probe")"
  done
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

# settle: waits for the Wine server of the last run to end. A dialog run started while
# it still winds down can get a desktop that hides the dialog, and then goes on as if
# the dialog could not be shown.
settle() { timeout 60 wineserver -w >/dev/null 2>&1 || true; }

# dialog_run SCENARIO OUTPUT [OPTIONS...]: the test host with its dialog driver; prints
# the log file.
dialog_run() {
  local log=$work/dialog-$1.log
  settle
  wine_run 120 advtwk2_testhost.exe "$root/$example" "$2" --dialog "$1" "${@:3}" >"$log" 2>&1 || true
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

  # No temporary file can be made beside an earlier script: the same box, result 2, and
  # the earlier script and briefing as they were.
  local kept=$out/kept name
  name=$(basename "$example" .json)
  mkdir -p "$kept"
  printf 'earlier script\r\n' >"$kept/$name.adv"
  printf 'earlier briefing\r\n' >"$kept/$name.brf"
  log=$(dialog_run error-box "$kept/$name.adv" --fail-create-new 5)
  if ! grep -q '^FAIL' "$log" && grep -qxF "error box: Can't open $kept/$name.adv" "$log" && grep -qx 'result 2' "$log"; then
    pass "no temporary file beside the script: the \"Can't open\" box names the path, result 2"
  else
    fail "no temporary file beside the script: $(grep -E '^(FAIL|result|error box)' "$log" | tr '\n' ';')"
  fi
  [ "$(cat "$kept/$name.adv")" = $'earlier script\r' ] && [ "$(cat "$kept/$name.brf")" = $'earlier briefing\r' ] &&
    [ "$(ls -A "$kept" | tr '\n' ' ')" = "$name.adv $name.brf " ] &&
    pass "no temporary file beside the script: the earlier script and briefing kept, nothing else left" ||
    fail "no temporary file beside the script: left $(ls -A "$kept" | tr '\n' ' ')"
  stop_xvfb
}

# ---------------------------------------------------------------- byte-for-byte comparison
# The one line that differs by design: the INI path, in its Windows form under Wine.
mask() { sed -E -e 's/^(; Ini FileName\.+: ).*/\1<path>/' "$1"; }

# same_outputs LABEL DIR1 DIR2 NAME: both folders hold the same NAME.adv and NAME.brf
# (masked), or both lack them.
same_outputs() {
  local label=$1 one=$2 two=$3 name=$4 ext
  for ext in adv brf; do
    if [ ! -f "$one/$name.$ext" ] && [ ! -f "$two/$name.$ext" ]; then
      continue
    elif [ ! -f "$one/$name.$ext" ] || [ ! -f "$two/$name.$ext" ]; then
      fail "$label: $name.$ext written by one side only"
      return 1
    elif ! cmp -s <(mask "$one/$name.$ext") <(mask "$two/$name.$ext"); then
      fail "$label: $name.$ext differs:"
      diff <(mask "$one/$name.$ext") <(mask "$two/$name.$ext") | head -20 | cat -A | cut -c1-160 || true
      return 1
    fi
  done
  return 0
}

# native_run FLIGHT DIR OPTIONS...: advtwk2 generate into DIR/NAME.adv; prints the
# result (1, 2 or 7; "exit N" for anything else). --epoch E becomes SOURCE_DATE_EPOCH.
native_run() {
  local flight=$1 dir=$2 name epoch=0 options=() status=0
  shift 2
  name=$(basename "$flight" .json)
  while [ $# -gt 0 ]; do
    if [ "$1" = --epoch ]; then epoch=$2; shift 2; else options+=("$1"); shift; fi
  done
  mkdir -p "$dir"
  SOURCE_DATE_EPOCH=$epoch ./build/advtwk2 generate "$flight" -o "$dir/$name.adv" \
    --host-dir "$root/sample-host" "${options[@]}" >"$dir/$name.log" 2>&1 || status=$?
  case $status in
    0) echo 1 ;;
    2 | 7) echo "$status" ;;
    *) echo "exit $status" ;;
  esac
}

# host_run SECONDS FLIGHT DIR OPTIONS...: the test host without a display into
# DIR/NAME.adv; prints its "result N" ("exit N" when it printed none).
host_run() {
  local seconds=$1 flight=$2 dir=$3 name status=0
  shift 3
  name=$(basename "$flight" .json)
  mkdir -p "$dir"
  case $flight in /*) ;; *) flight=$root/$flight ;; esac
  no_display wine_run "$seconds" advtwk2_testhost.exe "$flight" "$dir/$name.adv" "$@" 2>&1 |
    tr -d '\r' >"$dir/$name.log" || status=$?
  local result
  result=$(sed -n 's/^result //p' "$dir/$name.log" | head -1)
  echo "${result:-exit $status}"
}

# The options of the comparisons that name none: a fixed seed, date and country code,
# both boxes ticked.
default_options=(--seed 7 --epoch 86400 --country-code 49 --takeoff-announce --landing-announce)

# compare_run LABEL FLIGHT OPTIONS...: the DLL under Wine against the native program,
# both with the same options; true when result, script and briefing agree.
compare_run() {
  local label=$1 flight=$2 name
  shift 2
  name=$(basename "$flight" .json)
  local native=$work/compare/$label/native wine=$work/compare/$label/wine
  local want got
  want=$(native_run "$flight" "$native" "$@")
  got=$(host_run 60 "$flight" "$wine" "$@")
  if [ "$want" != "$got" ]; then
    fail "compare $label: native result '$want', under Wine '$got' ($*)"
    return 1
  fi
  same_outputs "compare $label ($*)" "$native" "$wine" "$name"
}

compare_given_flights() {
  local flight name
  for flight in "$@"; do
    name=$(basename "$flight" .json)
    compare_run "$name" "$flight" "${default_options[@]}" &&
      pass "compare $name: result, script and briefing byte for byte equal (INI path aside)"
    compare_run "$name-off" "$flight" --seed 4294967295 --epoch 0 --country-code 1 \
      --no-takeoff-announce --no-landing-announce &&
      pass "compare $name, boxes off: byte for byte equal"
  done
}

# Random flights: every one against the native program with its own options.
compare_random_flights() {
  local count=${ADVTWK2_RANDOM_FLIGHTS:-200} seed=${ADVTWK2_RANDOM_SEED:-1}
  [ "$count" -gt 0 ] || return 0
  local folder=$work/random
  python3 tests/windows/random_flights.py "$count" "$seed" "$folder/flights" >"$folder.list" ||
    { fail "random flights: the generator failed"; return; }
  local bad=0 total=0 flight options
  while read -r flight options; do
    total=$((total + 1))
    # shellcheck disable=SC2086
    compare_run "random/$(basename "$flight" .json)" "$flight" $options || bad=$((bad + 1))
  done <"$folder.list"
  [ "$bad" -eq 0 ] && pass "random flights: all $total equal to the native program (seed $seed)" ||
    echo "     ($bad of $total random flights differ; the flights stay in $folder/flights)"
}

# The dialog's answers by the real dialog, clicked under Xvfb, against the native
# program's options.
compare_dialog_runs() {
  start_xvfb || return 0
  local pair scenario
  for pair in "takeoff-once:--takeoff-announce --no-landing-announce" \
    "landing:--no-takeoff-announce --landing-announce" "both:--takeoff-announce --landing-announce"; do
    scenario=${pair%%:*}
    local native=$work/compare/dialog-$scenario/native wine=$work/compare/dialog-$scenario/wine
    local name want log
    name=$(basename "$example" .json)
    # shellcheck disable=SC2086
    want=$(native_run "$example" "$native" --seed 11 --epoch 1700000000 --country-code 33 ${pair#*:})
    mkdir -p "$wine"
    settle
    log=$wine/$name.log
    wine_run 120 advtwk2_testhost.exe "$root/$example" "$wine/$name.adv" --dialog "$scenario" \
      --seed 11 --epoch 1700000000 --country-code 33 2>&1 | tr -d '\r' >"$log" || true
    if grep -q '^FAIL' "$log" || ! grep -qx "result $want" "$log"; then
      fail "dialog $scenario against native: $(grep -E '^(FAIL|result)' "$log" | tr '\n' ';') (native $want)"
    elif same_outputs "dialog $scenario against native" "$native" "$wine" "$name"; then
      pass "dialog $scenario: the clicked boxes give the native program's bytes"
    fi
  done
  stop_xvfb
}

# ---------------------------------------------------------------- calling conventions
# Each plug-in over each kind of stand-in host library: the same bytes.
compare_conventions() {
  local flights=("$@") flight
  local stdcall_dll="Z:${releasedir//\//\\}\\stdcall\\ADVTWK2.DLL"
  local stdcall_libs="Z:${hostdir//\//\\}\\stdcall-host"
  for flight in "${flights[@]}"; do
    local name base=$work/conventions/$(basename "$flight" .json) ok=1
    name=$(basename "$flight" .json)
    local results=""
    results+=$(host_run 60 "$flight" "$base/cdecl-cdecl" "${default_options[@]}")
    results+=" "$(host_run 60 "$flight" "$base/cdecl-stdcall" "${default_options[@]}" --host-libs "$stdcall_libs")
    results+=" "$(host_run 60 "$flight" "$base/stdcall-cdecl" "${default_options[@]}" --plugin "$stdcall_dll" --stdcall)
    results+=" "$(host_run 60 "$flight" "$base/stdcall-stdcall" "${default_options[@]}" --plugin "$stdcall_dll" --stdcall \
      --host-libs "$stdcall_libs")
    set -- $results
    for r in "$@"; do [ "$r" = "$1" ] || ok=0; done
    [ "$ok" -eq 1 ] || fail "conventions $name: results $results (plug-in-host: cdecl-cdecl cdecl-stdcall stdcall-cdecl stdcall-stdcall)"
    for pair in cdecl-stdcall stdcall-cdecl stdcall-stdcall; do
      same_outputs "conventions $name, $pair against cdecl-cdecl" "$base/cdecl-cdecl" "$base/$pair" "$name" || ok=0
    done
    [ -f "$base/cdecl-cdecl/$name.adv" ] || { fail "conventions $name: nothing written"; ok=0; }
    [ "$ok" -eq 1 ] && pass "conventions $name: both plug-ins over cdecl and stdcall host libraries give the same bytes (result $1)"
  done
}

# ---------------------------------------------------------------- the host's locale
# A host that set a French C-runtime locale (decimal comma) before the call: the bytes
# stay the native program's, and the host's locale stays French.
# ADVTWK2_CHECK_HOST_LOCALE=0 leaves the byte comparison out.
compare_host_locale() {
  local flight name
  for flight in "$@"; do
    name=$(basename "$flight" .json)
    local native=$work/compare/locale-$name/native wine=$work/compare/locale-$name/wine
    local want got
    want=$(native_run "$flight" "$native" "${default_options[@]}")
    got=$(host_run 60 "$flight" "$wine" "${default_options[@]}" --locale French)
    grep -q '^locale after the call French' "$wine/$name.log" &&
      pass "host locale $name: the plug-in left the host's French locale as it was" ||
      fail "host locale $name: $(grep -E '^(locale|result)' "$wine/$name.log" | tr '\n' ';')"
    if [ "$check_host_locale" != 1 ]; then
      echo "SKIP host locale $name: byte comparison (ADVTWK2_CHECK_HOST_LOCALE=0)"
      continue
    fi
    if [ "$want" != "$got" ]; then
      fail "host locale $name: native result '$want', under a French locale '$got'"
    elif same_outputs "host locale $name" "$native" "$wine" "$name"; then
      pass "host locale $name: under a French locale the script and briefing are the native bytes"
    fi
  done
}

# ---------------------------------------------------------------- memory pressure
# alloc_case LABEL FAILURE [--load-dll PATH]: one fresh process whose plug-in sees its
# allocations fail as FAILURE says (K: the K-th fails; K+: the K-th and every later
# one), over an earlier script and briefing. The run must end (no abort) with result 1,
# 2 or 7; with 2 or 7 the earlier files are kept and nothing else is left; with 1 no
# temporary file is left. Prints the result.
alloc_case() {
  local label=$1 failure=$2
  shift 2
  local dir=${alloc_folder:-$work/alloc/$label} name
  name=$(basename "$example" .json)
  rm -rf "$dir"
  mkdir -p "$dir"
  printf 'earlier script\r\n' >"$dir/$name.adv"
  printf 'earlier briefing\r\n' >"$dir/$name.brf"
  local got
  got=$(host_run 60 "$example" "$dir" "${default_options[@]}" --fail-alloc "$failure" "$@")
  mv "$dir/$name.log" "$dir.log"
  local files
  files=$(ls -A "$dir" | tr '\n' ' ')
  case $got in
    2 | 7)
      if [ "$(cat "$dir/$name.adv")" != $'earlier script\r' ] ||
        [ "$(cat "$dir/$name.brf")" != $'earlier briefing\r' ] || [ "$files" != "$name.adv $name.brf " ]; then
        echo "FAIL alloc $label: result $got, left: $files"
        return
      fi ;;
    1)
      if [ "$files" != "$name.adv $name.brf " ]; then
        echo "FAIL alloc $label: result 1, left: $files"
        return
      fi ;;
    *)
      echo "FAIL alloc $label: $got (the process did not end normally), left: $files"
      return ;;
  esac
  echo "$got"
}

check_memory_pressure() {
  local runtime=/usr/lib/gcc/i686-w64-mingw32/12-win32/libgcc_s_dw2-1.dll
  [ -f "$runtime" ] || runtime=$(ls /usr/lib/gcc/i686-w64-mingw32/*/libgcc_s_dw2-1.dll 2>/dev/null | head -1)
  local runtime_dll="Z:${runtime//\//\\}"
  # How many allocations a clean run of the example makes in the plug-in.
  local probe=$work/alloc/probe
  host_run 60 "$example" "$probe" "${default_options[@]}" --fail-alloc 1000000000 >/dev/null
  local total
  total=$(sed -n 's/^allocations \([0-9]*\), failed 0$/\1/p' "$probe/$(basename "$example" .json).log")
  if [ -z "$total" ] || [ "$total" -lt 1 ]; then
    fail "memory pressure: the clean run counted no allocations"
    return
  fi
  local k kind out bad seen
  for kind in persistent persistent-second-runtime single-second-runtime; do
    bad=0
    seen=""
    for k in $(seq 1 "$total"); do
      case $kind in
        persistent) out=$(alloc_case "$kind-$k" "$k+") ;;
        persistent-second-runtime) out=$(alloc_case "$kind-$k" "$k+" --load-dll "$runtime_dll") ;;
        single-second-runtime) out=$(alloc_case "$kind-$k" "$k" --load-dll "$runtime_dll") ;;
      esac
      case $out in
        FAIL*) echo "$out"; bad=$((bad + 1)) ;;
        *) case " $seen " in *" $out "*) ;; *) seen="$seen $out" ;; esac ;;
      esac
    done
    [ "$bad" -eq 0 ] &&
      pass "memory pressure ($kind): each of the $total allocations failing ends with a result (seen:$seen), nothing left behind" ||
      fail "memory pressure ($kind): $bad of $total runs aborted or left files"
  done
}

# ---------------------------------------------------------------- temporary files
# long_folder LENGTH: a folder under $work/long whose Windows path (Z:\...\, separator
# included) is LENGTH characters; prints its POSIX path.
long_folder() {
  local want=$(($1 - 3)) path=$work/long/
  while [ $((want - ${#path})) -gt 50 ]; do path+=$(printf 'd%.0s' $(seq 49))/; done
  path+=$(printf 'e%.0s' $(seq $((want - ${#path}))))
  [ $((${#path} + 3)) -eq "$1" ] || { echo "long_folder: no $1-character folder under $work" >&2; return 1; }
  mkdir -p "$path"
  echo "$path"
}

# earlier_files DIR NAME: an earlier script and briefing in DIR.
earlier_files() {
  printf 'earlier script\r\n' >"$1/$2.adv"
  printf 'earlier briefing\r\n' >"$1/$2.brf"
}

# kept_alone DIR NAME: DIR holds only the earlier script and briefing, unchanged.
kept_alone() {
  [ "$(cat "$1/$2.adv")" = $'earlier script\r' ] && [ "$(cat "$1/$2.brf")" = $'earlier briefing\r' ] &&
    [ "$(ls -A "$1" | grep -v '\.log$' | tr '\n' ' ')" = "$2.adv $2.brf " ]
}

# The script and the briefing are written to temporary files beside them and moved into
# place. In a folder near the path limit the temporary names shrink to fit; where no
# temporary file can be made (CreateFileA fails, whatever the error), the run gives 2
# and the earlier script and briefing stay as they were: nothing is written in place.
check_temporaries() {
  local name folder got length
  name=$(basename "$example" .json)
  local native=$work/temporaries/native
  native_run "$example" "$native" "${default_options[@]}" >/dev/null
  # Folders whose Windows path (separator included) has LENGTH characters: the target
  # NAME.adv fits below MAX_PATH (259 characters and the NUL) in each; "~advXXXXXXXX.tmp"
  # does not fit from 244 on.
  local limit=$((259 - ${#name} - 4))
  for length in 40 243 244 245 "$limit"; do
    [ "$length" = 40 ] && folder=$work/temporaries/short || folder=$(long_folder "$length")
    mkdir -p "$folder"
    earlier_files "$folder" "$name"
    got=$(host_run 60 "$example" "$folder" "${default_options[@]}")
    if [ "$got" != 1 ]; then
      fail "temporaries, $length-character folder: result $got, not 1"
    elif same_outputs "temporaries, $length-character folder" "$native" "$folder" "$name" &&
      [ "$(ls -A "$folder" | grep -v '\.log$' | tr '\n' ' ')" = "$name.adv $name.brf " ]; then
      pass "temporaries, $length-character folder: the earlier files replaced by the native bytes, nothing else left"
    else
      fail "temporaries, $length-character folder: left $(ls -A "$folder" | tr '\n' ' ')"
    fi
  done

  # No temporary file can be made: CreateFileA's CREATE_NEW fails with each error.
  local error
  for error in "5 access denied" "32 sharing violation" "112 disk full" "3 path not found" \
    "206 file name too long" "1 invalid function"; do
    set -- $error
    folder=$work/temporaries/create-$1
    mkdir -p "$folder"
    earlier_files "$folder" "$name"
    got=$(host_run 60 "$example" "$folder" "${default_options[@]}" --fail-create-new "$1")
    if [ "$got" = 2 ] && kept_alone "$folder" "$name"; then
      pass "temporaries: CreateFileA failing with error $1 (${*:2}) gives 2, the earlier script and briefing kept"
    else
      fail "temporaries: CreateFileA failing with error $1 (${*:2}): result $got, left $(ls -A "$folder" | tr '\n' ' ')"
    fi
  done

  # Allocation failure at every point of a run in a 246-character folder: the earlier
  # files stay, or the run ends whole.
  folder=$(long_folder 246)
  local probe=$work/temporaries/probe total
  host_run 60 "$example" "$probe" "${default_options[@]}" --fail-alloc 1000000000 >/dev/null
  total=$(sed -n 's/^allocations \([0-9]*\), failed 0$/\1/p' "$probe/$name.log")
  [ -n "$total" ] && [ "$total" -ge 1 ] || { fail "temporaries: the clean run counted no allocations"; return; }
  local k out bad=0 seen=""
  for k in $(seq 1 "$total"); do
    out=$(alloc_folder=$folder alloc_case "long-$k" "$k+")
    case $out in
      FAIL*) echo "$out"; bad=$((bad + 1)) ;;
      *) case " $seen " in *" $out "*) ;; *) seen="$seen $out" ;; esac ;;
    esac
  done
  [ "$bad" -eq 0 ] &&
    pass "temporaries: in a 246-character folder each of the $total allocations failing ends with a result (seen:$seen), the earlier files kept" ||
    fail "temporaries: in a 246-character folder $bad of $total failing allocations changed the earlier files or left some"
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

check_tables "$releasedir/ADVTWK2.DLL" "ADVTWK2.DLL"
check_tables "$releasedir/stdcall/ADVTWK2.DLL" "stdcall/ADVTWK2.DLL"
check_stripping
check_resources
check_version_resources
[ -n "$example" ] || fail "no example flight under examples/"
flights=("$@")
if [ ${#flights[@]} -eq 0 ]; then
  flights=($(ls examples/*.json tests/flights/*.json 2>/dev/null || true))
fi
# The plug-in prints and reads its numbers without the C runtime's locale, so a French
# host locale changes no byte. ADVTWK2_CHECK_HOST_LOCALE=0 leaves that comparison out
# (the check that the plug-in leaves the host's locale alone runs either way).
check_host_locale=${ADVTWK2_CHECK_HOST_LOCALE:-1}
if [ -n "$example" ]; then
  run_headless
  run_dialogs
  compare_dialog_runs
  compare_conventions "${flights[@]}"
  compare_host_locale "${flights[@]}"
  check_memory_pressure
  check_temporaries
fi
compare_given_flights "${flights[@]}"
compare_random_flights
compare_ini

echo "Windows tests: $failures failed ($((SECONDS - started)) s in all)"
[ "$failures" -eq 0 ]
