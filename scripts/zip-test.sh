#!/usr/bin/env bash
# Builds the Windows zips (scripts/release.sh --zip-only) from the cross build that
# scripts/windows-test.sh has built and tested (build-win32/), and checks what they hold:
#   - exactly the plug-ins, the templates, the sound files and README.txt;
#   - ADVTWK2.DLL and stdcall/ADVTWK2.DLL: PE32 for i386, one export WriteAdv, stripped,
#     the tested release builds, and WriteAdv returning as each convention wants;
#   - the templates as in sample-host/system/, with CR LF line ends, and the plug-in
#     installed from the zip under Wine writing the native program's bytes with them;
#   - a WAVE file for every sound the templates play, and no flight's call sign;
#   - the call-sign pack: the nine files of each call sign of packaging/callsigns.txt
#     and nothing else, what a flight with such a call sign plays, the same bytes when
#     spoken again;
#   - README.txt of both with CR LF line ends, their placeholders filled;
#   - the same bytes from a second run a few seconds later (the plug-ins linked again),
#     time stamps from the commit's time or SOURCE_DATE_EPOCH.
# It needs build-win32/ as scripts/windows-test.sh leaves it (and its Wine prefix);
# release.sh builds the native program it uses (build-release/). Exit status 0 when
# every check passed.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

version=$(sed -n 's/^project(advtwk2 VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
name=advtwk2-${version}-win32
pack=$name-callsigns
zip=dist/$name.zip
packzip=dist/$pack.zip
win32=build-win32
# The runs without SOURCE_DATE_EPOCH take the commit's time.
unset SOURCE_DATE_EPOCH
commit_time=$(git log -1 --format=%ct)

log=$(mktemp)
trap 'rm -f "$log"' EXIT
# release_zips [VARIABLE=VALUE...]: release.sh --zip-only from build-win32 in that
# environment; exits the test when it fails.
release_zips() {
  if ! env "$@" ADVTWK2_WIN32_BUILD=$win32 bash scripts/release.sh --zip-only >"$log" 2>&1; then
    cat "$log"
    echo "zip-test.sh: release.sh --zip-only failed" >&2
    exit 1
  fi
}
release_zips

failures=0
pass() { echo "PASS $*"; }
fail() { echo "FAIL $*"; failures=$((failures + 1)); }

work=$root/$win32/zip-test
rm -rf "$work"
mkdir -p "$work"
(cd "$work" && cmake -E tar xf "$root/$zip" && cmake -E tar xf "$root/$packzip")
top=$work/$name
packtop=$work/$pack
# The first run's zips and plug-ins, for the second run.
mkdir -p "$work/first/stdcall"
cp "$zip" "$packzip" "$work/first/"
cp "$win32/release/ADVTWK2.DLL" "$work/first/"
cp "$win32/release/stdcall/ADVTWK2.DLL" "$work/first/stdcall/"

# ---------------------------------------------------------------- the listing
listing=$(unzip -Z1 "$zip" | sed 's:/$::' | sort)
unexpected=$(grep -vxE "$name(/stdcall|/system|/sound(/[^/]+)*)?" <<<"$listing" |
  grep -vxE "$name/(ADVTWK2\.DLL|stdcall/ADVTWK2\.DLL|system/[^/]+|README\.txt|sound(/[^/]+)*/[^/]+\.wav)" || true)
[ -z "$unexpected" ] && pass "zip: nothing beyond the plug-ins, templates, sounds and README.txt" ||
  fail "zip holds unexpected entries: $(tr "\n" " " <<<"$unexpected")"
for file in ADVTWK2.DLL stdcall/ADVTWK2.DLL README.txt; do
  grep -qxF "$name/$file" <<<"$listing" && pass "zip: $file" || fail "zip: no $file"
done
# The entries in their fixed order, every one with the commit's time.
unzip -Z1 "$zip" | LC_ALL=C sort -c 2>/dev/null && pass "zip: entries in sorted order" ||
  fail "zip: entries not in sorted order"

# ---------------------------------------------------------------- the plug-ins
# export_ret DLL: the first return instruction of the exported WriteAdv, found from the
# export table (the plug-ins carry no symbols).
export_ret() {
  local dump base rva start
  dump=$(i686-w64-mingw32-objdump -p "$1")
  base=$(sed -n 's/^ImageBase\s*\([0-9a-f]*\)$/\1/p' <<<"$dump")
  rva=$(sed -n 's/^\s*\[ *0\] +base\[ *[0-9]*\] \([0-9a-f]*\) Export RVA$/\1/p' <<<"$dump")
  [ -n "$base" ] && [ -n "$rva" ] || return 0
  start=$((0x$base + 0x$rva))
  i686-w64-mingw32-objdump -d --start-address="$start" --stop-address=$((start + 4096)) "$1" |
    grep -m1 -P '\tret' | sed 's/.*\t//' || true
}

check_plugin() {
  local file=$1 label=$2 want_ret=$3 dump exports ret
  dump=$(i686-w64-mingw32-objdump -p "$file")
  grep -q "file format pei-i386" <<<"$dump" && grep -qP '^Magic\s+010b\s+\(PE32\)' <<<"$dump" &&
    pass "zip $label is PE32 for i386" || fail "zip $label is not PE32 for i386"
  exports=$(sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p' <<<"$dump" | grep -E '^\s*\[ *[0-9]+\]' | sed 's/.*\] //')
  [ "$exports" = "WriteAdv" ] && pass "zip $label: one export, WriteAdv" || fail "zip $label exports: $(tr "\n" " " <<<"$exports")"
  if i686-w64-mingw32-objdump -h "$file" | grep -q '\.debug_' ||
    [ -n "$(i686-w64-mingw32-nm "$file" 2>/dev/null | head -1)" ]; then
    fail "zip $label is not stripped"
  else
    pass "zip $label is stripped"
  fi
  ret=$(export_ret "$file")
  [ "$ret" = "$want_ret" ] && pass "zip $label: WriteAdv returns with '$want_ret'" ||
    fail "zip $label: WriteAdv returns with '$ret', not '$want_ret'"
  cmp -s "$file" "$root/$win32/release/$label" && pass "zip $label is the tested release/$label" ||
    fail "zip $label differs from $win32/release/$label"
}

check_plugin "$top/ADVTWK2.DLL" ADVTWK2.DLL "ret"
# The stdcall export removes its 8 bytes of arguments.
check_plugin "$top/stdcall/ADVTWK2.DLL" stdcall/ADVTWK2.DLL 'ret    $0x8'

# ---------------------------------------------------------------- the templates
# Every file of sample-host/system/ and no other; the text files with CR LF line ends
# and otherwise the same bytes.
templates=$(cd sample-host/system && ls)
[ "$(cd "$top/system" && ls)" = "$templates" ] && pass "zip system/: the files of sample-host/system/ ($(echo $templates))" ||
  fail "zip system/ holds $(cd "$top/system" && ls | tr '\n' ' '), sample-host/system/ $(echo $templates)"
for template in $templates; do
  zipped=$top/system/$template
  [ -f "$zipped" ] || continue
  case $template in
    *.txt)
      lines=$(wc -l <"$zipped")
      crlf=$(grep -c $'\r$' "$zipped" || true)
      if [ "$lines" -eq 0 ] || [ "$crlf" -ne "$lines" ]; then
        fail "zip system/$template: $crlf of $lines lines end in CR LF"
      elif sed 's/\r$//' "$zipped" | cmp -s - "sample-host/system/$template"; then
        pass "zip system/$template: sample-host/system/$template with CR LF line ends"
      else
        fail "zip system/$template differs from sample-host/system/$template beyond its line ends"
      fi ;;
    *) cmp -s "$zipped" "sample-host/system/$template" && pass "zip system/$template is sample-host's" ||
      fail "zip system/$template differs from sample-host/system/$template" ;;
  esac
done

# ---------------------------------------------------------------- the sound files
ls sample-host/system/twk2_*.txt | sort -V | while read -r template; do cat "$template"; done >"$work/fixed-half.adv"
# missing_sounds FOLDER: the sound faults of the fixed half with FOLDER as the sound set.
missing_sounds() { build-release/advtwk2 check "$work/fixed-half.adv" --sounds "$1" | grep -c 'sound file' || true; }
mkdir -p "$work/no-sounds"
if [ "$(missing_sounds "$work/no-sounds")" -eq 0 ]; then
  fail "zip sounds: check --sounds finds nothing missing even in an empty folder"
elif [ "$(missing_sounds "$top/sound")" -eq 0 ]; then
  pass "zip sounds: a file for every sound the templates play"
else
  fail "zip sounds: $(missing_sounds "$top/sound") sounds of the templates have no file"
fi
bad_waves=0
while IFS= read -r -d '' wave; do
  [ "$(head -c 4 "$wave")" = RIFF ] && [ "$(dd if="$wave" bs=1 skip=8 count=4 2>/dev/null)" = WAVE ] ||
    bad_waves=$((bad_waves + 1))
done < <(find "$top/sound" -type f -print0)
[ "$bad_waves" -eq 0 ] && pass "zip sounds: every file is a RIFF WAVE file" ||
  fail "zip sounds: $bad_waves files are no RIFF WAVE files"
[ ! -e "$top/sound/twk/id" ] && pass "zip sounds: no call sign files" || fail "zip sounds: call sign files in the zip"

# ---------------------------------------------------------------- the call-sign pack
# The list, read here on its own: the lines that are not comments, the designator
# dropped.
listed=$(grep -v '^#' packaging/callsigns.txt | grep -v '^ *$' | cut -d' ' -f2- | LC_ALL=C sort)
count=$(grep -c . <<<"$listed")
[ "$count" -gt 100 ] && pass "call-sign list: $count call signs" || fail "call-sign list: only $count call signs"
[ -z "$(tr '[:upper:]' '[:lower:]' <<<"$listed" | sort | uniq -d)" ] &&
  pass "call-sign list: no call sign twice (letter case aside)" ||
  fail "call-sign list: twice: $(tr '[:upper:]' '[:lower:]' <<<"$listed" | sort | uniq -d | tr '\n' ';')"
! grep -q '[\\/:*?"<>|]' <<<"$listed" && pass "call-sign list: every call sign is a Windows file name" ||
  fail "call-sign list: not file names: $(grep '[\\/:*?"<>|]' <<<"$listed" | tr '\n' ';')"
pack_unexpected=$(unzip -Z1 "$packzip" | sed 's:/$::' |
  grep -vxE "$pack(/README\.txt|/sound|/sound/twk|/sound/twk/id|/sound/twk/id/[P0-7](/[^/]+\.wav)?)?" || true)
[ -z "$pack_unexpected" ] && pass "pack: nothing beyond sound/twk/id/{P,0-7}/*.wav and README.txt" ||
  fail "pack holds unexpected entries: $(head -5 <<<"$pack_unexpected" | tr '\n' ' ')"
for voice in P 0 1 2 3 4 5 6 7; do
  present=$(cd "$packtop/sound/twk/id/$voice" 2>/dev/null && ls | sed 's/\.wav$//' | LC_ALL=C sort)
  [ "$present" = "$listed" ] && pass "pack twk/id/$voice: one file for each of the $count listed call signs, no other" ||
    fail "pack twk/id/$voice: $(diff <(echo "$listed") <(echo "$present") | grep '^[<>]' | head -5 | tr '\n' ' ')"
done
bad_waves=$(python3 - "$packtop/sound" <<'PY'
import os, struct, sys
bad = 0
for here, _, files in os.walk(sys.argv[1]):
    for name in files:
        data = open(os.path.join(here, name), "rb").read()
        # RIFF WAVE, PCM, mono, 16 bits, with some sound.
        ok = data[:4] == b"RIFF" and data[8:12] == b"WAVE" and data[12:16] == b"fmt "
        ok = ok and struct.unpack_from("<HH", data, 20) == (1, 1) and struct.unpack_from("<H", data, 34)[0] == 16
        ok = ok and len(data) > 44 + 2 * 2205  # more than a tenth of a second at 22,050 Hz
        bad += not ok
print(bad)
PY
)
[ "$bad_waves" -eq 0 ] && pass "pack: every file is a 16-bit mono PCM WAVE file of more than 0.1 s" ||
  fail "pack: $bad_waves files are no such WAVE files"
# A flight with a listed call sign finds every sound it plays in the two zips' sounds
# together; one with an unlisted call sign lacks its nine.
mkdir -p "$work/merged"
cp -R "$top/sound/." "$work/merged/"
cp -R "$packtop/sound/." "$work/merged/"
# flight_missing CALLSIGN: the sound faults of the example flight's script with that
# call sign against the merged sounds.
flight_missing() {
  local flight=$work/flight-callsign.json
  python3 -c 'import json, sys
flight = json.load(open(sys.argv[1])); flight["params"]["aircraftCallSign"] = sys.argv[2]
json.dump(flight, open(sys.argv[3], "w"))' examples/eddf-lfpg.json "$1" "$flight"
  cp examples/eddf-lfpg.ini "$work/"
  build-release/advtwk2 generate "$flight" -o "$work/flight-callsign.adv" --seed 3 --no-takeoff-announce \
    --no-landing-announce --country-code 1 >/dev/null 2>&1 || { echo "generate failed"; return; }
  build-release/advtwk2 check "$work/flight-callsign.adv" --sounds "$work/merged" | grep -c 'sound file' || true
}
for sign in Speedbird "Air Canada" KLM "$(tail -1 <<<"$listed")"; do
  got=$(flight_missing "$sign")
  [ "$got" = 0 ] && pass "pack: a flight with the call sign '$sign' finds every sound it plays" ||
    fail "pack: a flight with the call sign '$sign': $got sounds missing"
done
got=$(flight_missing "British Airways")
[ "$got" = 9 ] && pass "pack: an unlisted call sign lacks its nine files, and only those" ||
  fail "pack: the unlisted call sign 'British Airways': $got sounds missing, not 9"
# Spoken again in a fresh folder, two call signs are the same bytes.
again=$work/spoken-again
mkdir -p "$again"
for sign in "$(head -1 <<<"$listed")" "$(tail -1 <<<"$listed")"; do
  for voice in P 0 1 2 3 4 5 6 7; do printf '\tPLAY "twk\\id\\%s\\%s.wav"\n' "$voice" "$sign"; done
done >"$again/two.adv"
build-release/advtwk2 voices "$again/two.adv" -o "$again/sound" --phrases sample-host/voices.txt >/dev/null
same=0
while IFS= read -r -d '' wave; do
  cmp -s "$wave" "$packtop/sound/${wave#"$again/sound/"}" && same=$((same + 1))
done < <(find "$again/sound" -type f -print0)
[ "$same" -eq 18 ] && pass "pack: two call signs spoken again are the same bytes (18 files)" ||
  fail "pack: of two call signs spoken again, $same of 18 files are the same bytes"

# ---------------------------------------------------------------- README.txt
readme=$top/README.txt
lines=$(wc -l <"$readme")
crlf=$(grep -c $'\r$' "$readme" || true)
[ "$lines" -gt 0 ] && [ "$crlf" -eq "$lines" ] && [ "$(tail -c 2 "$readme" | od -An -c | tr -d ' ')" = '\r\n' ] &&
  pass "README.txt: all $lines lines end in CR LF" || fail "README.txt: $crlf of $lines lines end in CR LF"
! grep -q '@[A-Z_]*@' "$readme" && pass "README.txt: no placeholder left" ||
  fail "README.txt: placeholders left: $(grep -o '@[A-Z_]*@' "$readme" | sort -u | tr '\n' ' ')"
grep -qF "ADVTWK2 $version for Windows" "$readme" && pass "README.txt names version $version" ||
  fail "README.txt does not name version $version"
grep -qxF $'sound\\twk\\...\r' "$readme" && pass "README.txt describes the sound files" ||
  fail "README.txt does not describe the sound files"
# What README.txt says of the two builds is what their version resources say.
for build in ADVTWK2.DLL stdcall/ADVTWK2.DLL; do
  description=$(i686-w64-mingw32-windres -i "$top/$build" -O rc | sed -n 's/.*VALUE "FileDescription", "\(.*\)"$/\1/p')
  convention=$([ "$build" = ADVTWK2.DLL ] && echo cdecl || echo stdcall)
  if [ -n "$description" ] && tr -d '\r' <"$readme" | tr '\n' ' ' | tr -s ' ' | grep -qF "(WriteAdv $convention build)" &&
    grep -qF "(WriteAdv $convention build)" <<<"$description"; then
    pass "README.txt: the File description of $build as the file has it ($description)"
  else
    fail "README.txt: $build describes itself as '$description', which README.txt does not name"
  fi
done
tr -d '\r' <"$readme" | tr '\n' ' ' | grep -qF 'does not show that the build is right' &&
  pass "README.txt: a normal generation is not taken for proof of the right build" ||
  fail "README.txt: no word that a normal generation does not prove the build"
pack_mb=$(awk -v b="$(stat -c %s "$packzip")" 'BEGIN { printf "%.0f MB", b / 1000000 }')
tr -d '\r' <"$readme" | tr '\n' ' ' | grep -qF "$pack.zip ($pack_mb)" &&
  pass "README.txt names the call-sign pack with its size ($pack_mb)" ||
  fail "README.txt does not name $pack.zip ($pack_mb)"
tr -d '\r' <"$readme" | tr '\n' ' ' | grep -qF "for $count airline call signs" &&
  pass "README.txt: the pack's $count call signs" || fail "README.txt does not say $count call signs"
packreadme=$packtop/README.txt
[ "$(grep -c $'\r$' "$packreadme")" -eq "$(wc -l <"$packreadme")" ] && ! grep -q '@[A-Z_]*@' "$packreadme" &&
  pass "pack README.txt: CR LF, no placeholder left" || fail "pack README.txt: line ends or placeholders"
missing_names=0
while IFS= read -r sign; do
  tr -d '\r' <"$packreadme" | tr '\n' ' ' | tr -s ' ' | grep -qF " $sign," ||
    tr -d '\r' <"$packreadme" | tr '\n' ' ' | tr -s ' ' | grep -qF " $sign " || missing_names=$((missing_names + 1))
done <<<"$listed"
[ "$missing_names" -eq 0 ] && pass "pack README.txt names every call sign of the pack" ||
  fail "pack README.txt: $missing_names call signs not named"

# ---------------------------------------------------------------- installed from the zip
# The plug-ins of the zip over the stand-in host, with the zip's CR LF templates beside
# the host's program, write the native program's bytes (native: the LF templates).
export WINEPREFIX=$root/$win32/wineprefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" WINEARCH=win32
unset LC_ALL LC_CTYPE
export LANG=en_US.UTF-8
install=$work/installed
mkdir -p "$install/stdcall-host"
cp "$win32/host/advtwk2_testhost.exe" "$win32/host/QXDLGS.DLL" "$win32/host/QXSUPP.dll" "$install/"
cp "$win32/host/stdcall-host/QXDLGS.DLL" "$win32/host/stdcall-host/QXSUPP.dll" "$install/stdcall-host/"
cp -R "$top/ADVTWK2.DLL" "$top/stdcall" "$top/system" "$install/"
options=(--seed 7 --country-code 49 --takeoff-announce --landing-announce)
mkdir -p "$work/native"
SOURCE_DATE_EPOCH=86400 build-release/advtwk2 generate examples/eddf-lfpg.json -o "$work/native/eddf-lfpg.adv" \
  --host-dir sample-host "${options[@]}" >/dev/null 2>&1 || true
mask() { sed -E -e 's/^(; Ini FileName\.+: ).*/\1<path>/' "$1"; }
for build in cdecl stdcall; do
  out=$work/installed-$build
  mkdir -p "$out"
  extra=()
  [ "$build" = stdcall ] && extra=(--plugin "Z:${install//\//\\}\\stdcall\\ADVTWK2.DLL" --stdcall --host-libs "Z:${install//\//\\}\\stdcall-host")
  (unset DISPLAY; timeout 120 wine "$install/advtwk2_testhost.exe" "$root/examples/eddf-lfpg.json" "$out/eddf-lfpg.adv" \
    "${options[@]}" --epoch 86400 "${extra[@]}" >"$out/run.log" 2>&1 </dev/null) || true
  if grep -q '^result 1' "$out/run.log" && cmp -s <(mask "$out/eddf-lfpg.adv") <(mask "$work/native/eddf-lfpg.adv") &&
    cmp -s "$out/eddf-lfpg.brf" "$work/native/eddf-lfpg.brf"; then
    pass "installed from the zip ($build build, CR LF templates): script and briefing are the native bytes"
  else
    fail "installed from the zip ($build build): $(tr -d '\r' <"$out/run.log" | tr '\n' ' ')"
  fi
done
timeout 30 wineserver -k >/dev/null 2>&1 || true

# ---------------------------------------------------------------- the same bytes again
# pe_stamp DLL: the PE header's time stamp, then "valid" when its checksum is the one the
# file's bytes give (the PE checksum: 16-bit words summed with carries folded, the
# checksum field taken as 0, plus the file's length).
pe_stamp() {
  python3 - "$1" <<'PY'
import struct, sys
data = open(sys.argv[1], "rb").read()
pe = struct.unpack_from("<I", data, 0x3C)[0]
stamp = struct.unpack_from("<I", data, pe + 8)[0]
field = pe + 24 + 64
stored = struct.unpack_from("<I", data, field)[0]
padded = data[:field] + b"\0\0\0\0" + data[field + 4:] + (b"\0" if len(data) % 2 else b"")
total = 0
for (word,) in struct.iter_unpack("<H", padded):
    total += word
    total = (total & 0xFFFF) + (total >> 16)
print(stamp, "valid" if stored == total + len(data) else "invalid")
PY
}
# zip_times ZIP: the distinct times of the zip's entries (UTC, as written).
zip_times() { python3 -c 'import sys, zipfile; print(" ".join(sorted({"%04d-%02d-%02d %02d:%02d:%02d" % i.date_time for i in zipfile.ZipFile(sys.argv[1]).infolist()})))' "$1"; }
# Time stamps as written: the commit's time (zip times have even seconds).
dos_time() { python3 -c 'import sys, time; t = time.gmtime(int(sys.argv[1])); print("%04d-%02d-%02d %02d:%02d:%02d" % (t[:5] + (t[5] // 2 * 2,)))' "$1"; }
for build in ADVTWK2.DLL stdcall/ADVTWK2.DLL; do
  [ "$(pe_stamp "$top/$build")" = "$commit_time valid" ] &&
    pass "$build: PE time stamp the commit's time ($commit_time), checksum valid" ||
    fail "$build: PE time stamp and checksum $(pe_stamp "$top/$build"), not $commit_time valid"
done
for z in "$zip" "$packzip"; do
  [ "$(zip_times "$z")" = "$(dos_time "$commit_time")" ] && pass "$(basename "$z"): every entry has the commit's time" ||
    fail "$(basename "$z"): entry times $(zip_times "$z"), not $(dos_time "$commit_time")"
done

# same_as_first WHAT: the zips and plug-ins are the first run's bytes.
same_as_first() {
  local file differ=""
  for file in "$zip" "$packzip"; do cmp -s "$file" "$work/first/$(basename "$file")" || differ+=" $(basename "$file")"; done
  cmp -s "$win32/release/ADVTWK2.DLL" "$work/first/ADVTWK2.DLL" || differ+=" ADVTWK2.DLL"
  cmp -s "$win32/release/stdcall/ADVTWK2.DLL" "$work/first/stdcall/ADVTWK2.DLL" || differ+=" stdcall/ADVTWK2.DLL"
  [ -z "$differ" ] && pass "$1: both zips and both plug-ins the same bytes as the first run" || fail "$1: differ:$differ"
}
# A second run a few seconds later, the plug-ins linked anew.
sleep 2
rm -f "$win32/unstripped/ADVTWK2.DLL" "$win32/unstripped/stdcall/ADVTWK2.DLL"
release_zips
same_as_first "second run, plug-ins linked again"
# With SOURCE_DATE_EPOCH, its time; then without it again, the first run's bytes (and
# build-win32/ holds the tested plug-ins again).
release_zips SOURCE_DATE_EPOCH=1600000000
for build in ADVTWK2.DLL stdcall/ADVTWK2.DLL; do
  [ "$(pe_stamp "$win32/release/$build")" = "1600000000 valid" ] &&
    pass "$build with SOURCE_DATE_EPOCH=1600000000: its PE time stamp, checksum valid" ||
    fail "$build with SOURCE_DATE_EPOCH=1600000000: $(pe_stamp "$win32/release/$build")"
done
export_stamp=$(i686-w64-mingw32-objdump -p "$win32/release/ADVTWK2.DLL" | sed -n 's/^Time\/Date stamp\s*//p' | head -1)
[ "$export_stamp" = "$(printf '%x' 1600000000)" ] && pass "export table time stamp from SOURCE_DATE_EPOCH" ||
  fail "export table time stamp $export_stamp, not $(printf '%x' 1600000000)"
[ "$(zip_times "$zip")" = "2020-09-13 12:26:40" ] && pass "zip with SOURCE_DATE_EPOCH=1600000000: entries of 2020-09-13 12:26:40" ||
  fail "zip with SOURCE_DATE_EPOCH=1600000000: entry times $(zip_times "$zip")"
release_zips
same_as_first "run without SOURCE_DATE_EPOCH after one with it"


echo "Zip tests: $failures failed"
[ "$failures" -eq 0 ]
