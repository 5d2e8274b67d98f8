#!/usr/bin/env bash
# Builds the release artefacts into dist/:
#   advtwk2_<version>_amd64.deb   the command-line program, its sample host set, documents,
#                                 manual page and bash completion (CPack)
#   advtwk2-<version>-win32.zip   ADVTWK2.DLL (cdecl) and stdcall/ADVTWK2.DLL, both stripped,
#                                 the sample templates (CR LF), their voice set and README.txt
#   advtwk2-<version>-win32-callsigns.zip  the call-sign sound pack: nine files for each
#                                 call sign of packaging/callsigns.txt, and README.txt
# Both zips and both plug-ins are the same bytes on every run of one commit: their times
# come from SOURCE_DATE_EPOCH, else the commit's time.
# Usage: scripts/release.sh [--deb-only | --zip-only]
# Build folders: build-release/ (native), build-release-win32/ (cross). ADVTWK2_WIN32_BUILD
# names another cross build folder to take the plug-ins from (the tests pass build-win32/,
# which scripts/windows-test.sh has built and tested, so the zip costs no second build).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
. scripts/common.sh

deb_only=0 zip_only=0
case ${1:-} in
  --deb-only) deb_only=1 ;;
  --zip-only) zip_only=1 ;;
  "") ;;
  *) echo "usage: scripts/release.sh [--deb-only | --zip-only]" >&2; exit 2 ;;
esac

bash scripts/packages.sh "${BUILD_PACKAGES[@]}" "${RELEASE_PACKAGES[@]}"
jobs=$(nproc 2>/dev/null || echo 2)
mkdir -p dist

version=$(sed -n 's/^project(advtwk2 VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
[ -n "$version" ] || { echo "release.sh: no version in CMakeLists.txt" >&2; exit 1; }

# The Debian package. The installation prefix is the package's, so that the manual page
# names the folders the package installs.
configure build-release -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr \
  -DADVTWK2_BUILD_TESTS=OFF -DADVTWK2_BUILD_BENCHMARKS=OFF
ninja -C build-release -j "$jobs"
if [ "$zip_only" = 0 ]; then
  (cd build-release && cpack -G DEB -B "$root/build-release/cpack" >/dev/null)
  deb=build-release/cpack/advtwk2_${version}_amd64.deb
  [ -f "$deb" ] || { echo "release.sh: cpack made no $deb" >&2; exit 1; }
  cp "$deb" dist/
  echo "release.sh: dist/$(basename "$deb")"
fi
[ "$deb_only" = 1 ] && exit 0

# The Windows zip: the plug-in in both conventions of WriteAdv, which one cross build
# makes, stripped, in release/ and release/stdcall/ (docs/windows.md).
bash scripts/windows-packages.sh
win32=${ADVTWK2_WIN32_BUILD:-build-release-win32}
configure "$win32" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-mingw-i686.cmake" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo
ninja -C "$win32" -j "$jobs" advtwk2_dll advtwk2_dll_stdcall

# Every file of the zips carries one time, and the plug-ins their PE time stamps from the
# same: SOURCE_DATE_EPOCH, else the commit's time; two runs give the same bytes.
epoch=$(release_epoch)
name=advtwk2-${version}-win32
pack=$name-callsigns
zipdir=build-release/zip
stage=$zipdir/$name
rm -rf "$zipdir"
mkdir -p "$stage/stdcall" "$stage/system" "$zipdir/$pack"
cp "$win32/release/ADVTWK2.DLL" "$stage/ADVTWK2.DLL"
cp "$win32/release/stdcall/ADVTWK2.DLL" "$stage/stdcall/ADVTWK2.DLL"

# crlf FILE: FILE with every line end CR LF (a last line without one stays without).
crlf() { perl -pe 's/\r?\n\z/\r\n/' "$1"; }

# The host set's templates, whatever sample-host/system/ holds: its text files with CR LF
# line ends, as the host's other text files (the plug-in reads both alike), any other
# file as it is.
for file in sample-host/system/*; do
  [ -f "$file" ] || continue
  case $file in
    *.txt) crlf "$file" >"$stage/system/$(basename "$file")" ;;
    *) cp "$file" "$stage/system/" ;;
  esac
done

# The voice set for the templates' fixed phrases: what sample-host/sound/ holds, if
# anything, then what 'advtwk2 voices' makes of the fixed half alone (the templates in
# their order, twk2_0.txt first), so that no flight's own call sign joins it.
[ -d sample-host/sound ] && cp -R sample-host/sound "$stage/sound"
script=$zipdir/fixed-half.adv
ls sample-host/system/twk2_*.txt | sort -V | while read -r template; do cat "$template"; done >"$script"
build-release/advtwk2 voices "$script" -o "$stage/sound" --phrases sample-host/voices.txt

# The call-sign pack: for each call sign of packaging/callsigns.txt its nine files,
# twk\id\P\<call sign>.wav (the pilot) and twk\id\0\ ... twk\id\7\ (the controllers),
# spoken with the host set's phrase table. They are kept in build-release/callsign-voices/
# for the next run while the program, the phrase table, the list and the voice libraries
# stay the same ('advtwk2 voices' makes only what a folder lacks).
callsigns() { sed -n 's/^[A-Z0-9]\{3\} \(.*[^ ]\) *$/\1/p' packaging/callsigns.txt; }
voices_cache=build-release/callsign-voices
stamp=$({ cat build-release/advtwk2 sample-host/voices.txt packaging/callsigns.txt
  dpkg-query -W libespeak-ng1 libsoxr0 espeak-ng-data 2>/dev/null || true; } | sha256sum | cut -d' ' -f1)
[ "$(cat "$voices_cache/stamp" 2>/dev/null || true)" = "$stamp" ] || rm -rf "$voices_cache"
mkdir -p "$voices_cache"
callsigns | while IFS= read -r sign; do
  for voice in P 0 1 2 3 4 5 6 7; do printf '\tPLAY "twk\\id\\%s\\%s.wav"\n' "$voice" "$sign"; done
done >"$zipdir/callsigns.adv"
build-release/advtwk2 voices "$zipdir/callsigns.adv" -o "$voices_cache/sound" --phrases sample-host/voices.txt
echo "$stamp" >"$voices_cache/stamp"
cp -R "$voices_cache/sound" "$zipdir/$pack/sound"
count=$(callsigns | wc -l)

# fill TEMPLATE: the README template with its placeholders filled (the multi-line ones
# from the variables voices_entry and callsign_list), in CR LF.
fill() {
  local text
  text=$(<"$1")
  text=${text//@VERSION@/$version}
  text=${text//@CALLSIGN_COUNT@/$count}
  text=${text//@CALLSIGN_ZIP@/$pack.zip}
  text=${text//@CALLSIGN_ZIP_SIZE@/${pack_size:-}}
  text=${text//@VOICES_ENTRY@/${voices_entry:-}}
  text=${text//@CALLSIGN_LIST@/${callsign_list:-}}
  printf '%s\n' "$text" | sed 's/$/\r/'
}

# The call signs in alphabetical order, lines of at most 88 characters broken only
# between two call signs.
callsign_list=$(callsigns | sort -f | awk '
  { item = $0 (NR < total ? "," : "") }
  line != "" && length(line) + 1 + length(item) > 84 { print "    " line; line = "" }
  { line = line == "" ? item : line " " item }
  END { if (line != "") print "    " line }' total="$(callsigns | wc -l)")
fill packaging/README-callsigns.txt >"$zipdir/$pack/README.txt"
rm -f "dist/$pack.zip"
python3 scripts/make-zip.py "dist/$pack.zip" "$epoch" "$zipdir/$pack"
pack_size=$(awk -v b="$(stat -c %s "dist/$pack.zip")" 'BEGIN { printf "%.0f MB", b / 1000000 }')

voices_entry='sound\twk\...
    Spoken phrases of the sample templates: the files the scripts PLAY, under the paths
    the scripts give (twk\alpha\P\A.wav, ...). Copy what is in sound\ (the twk folder)
    into the folder from which the simulator resolves the PLAY paths, keeping the
    folders as they are. The call sign files of a flight (twk\id\...) are not in it:
    see "Call signs" below.'
fill packaging/README-windows.txt >"$stage/README.txt"
rm -f "dist/$name.zip"
python3 scripts/make-zip.py "dist/$name.zip" "$epoch" "$stage"
echo "release.sh: dist/$name.zip"
echo "release.sh: dist/$pack.zip ($count call signs, $pack_size)"
