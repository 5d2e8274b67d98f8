#!/usr/bin/env bash
# Builds the Windows zip (scripts/release.sh --zip-only) from the cross build that
# scripts/windows-test.sh has built and tested (build-win32/), and checks what it holds:
#   - exactly the plug-ins, the four templates, the sound files and README.txt;
#   - ADVTWK2.DLL and stdcall/ADVTWK2.DLL: PE32 for i386, one export WriteAdv, stripped,
#     the tested release builds, and WriteAdv returning as each convention wants;
#   - the templates as in sample-host/system/;
#   - a WAVE file for every sound the templates play, and no flight's call sign;
#   - README.txt with CR LF line ends, its placeholders filled.
# It needs build-win32/ as scripts/windows-test.sh leaves it; release.sh builds the native
# program it uses (build-release/). Exit status 0 when every check passed.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

version=$(sed -n 's/^project(advtwk2 VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
name=advtwk2-${version}-win32
zip=dist/$name.zip
win32=build-win32

log=$(mktemp)
trap 'rm -f "$log"' EXIT
if ! ADVTWK2_WIN32_BUILD=$win32 bash scripts/release.sh --zip-only >"$log" 2>&1; then
  cat "$log"
  echo "zip-test.sh: release.sh --zip-only failed" >&2
  exit 1
fi

failures=0
pass() { echo "PASS $*"; }
fail() { echo "FAIL $*"; failures=$((failures + 1)); }

work=$root/$win32/zip-test
rm -rf "$work"
mkdir -p "$work"
(cd "$work" && cmake -E tar xf "$root/$zip")
top=$work/$name

# ---------------------------------------------------------------- the listing
listing=$(unzip -Z1 "$zip" | sed 's:/$::' | sort)
# The sounds lie in twk\<kind>\ or, spoken in one of the voices, twk\<kind>\<voice>\.
unexpected=$(grep -vxE "$name(/stdcall|/system|/sound(/twk(/[a-z]+(/[A-Za-z0-9]+)?)?)?)?" <<<"$listing" |
  grep -vxE "$name/(ADVTWK2\.DLL|stdcall/ADVTWK2\.DLL|system/twk2_[0-3]\.txt|README\.txt|sound/twk/[a-z]+/([A-Za-z0-9]+/)?[A-Za-z0-9]+\.wav)" || true)
[ -z "$unexpected" ] && pass "zip: nothing beyond the plug-ins, templates, sounds and README.txt" ||
  fail "zip holds unexpected entries: $(tr "\n" " " <<<"$unexpected")"
for file in ADVTWK2.DLL stdcall/ADVTWK2.DLL system/twk2_0.txt system/twk2_1.txt system/twk2_2.txt \
  system/twk2_3.txt README.txt; do
  grep -qxF "$name/$file" <<<"$listing" && pass "zip: $file" || fail "zip: no $file"
done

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
for n in 0 1 2 3; do
  cmp -s "$top/system/twk2_$n.txt" "sample-host/system/twk2_$n.txt" &&
    pass "zip system/twk2_$n.txt is sample-host/system/twk2_$n.txt" ||
    fail "zip system/twk2_$n.txt differs from sample-host/system/twk2_$n.txt"
done

# ---------------------------------------------------------------- the sound files
cat sample-host/system/twk2_0.txt sample-host/system/twk2_1.txt sample-host/system/twk2_2.txt \
  sample-host/system/twk2_3.txt >"$work/fixed-half.adv"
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

echo "Zip tests: $failures failed"
[ "$failures" -eq 0 ]
