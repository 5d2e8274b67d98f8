#!/usr/bin/env bash
# Builds the release artefacts into dist/:
#   advtwk2_<version>_amd64.deb   the command-line program, its sample host set, documents,
#                                 manual page and bash completion (CPack)
#   advtwk2-<version>-win32.zip   ADVTWK2.DLL (cdecl) and stdcall/ADVTWK2.DLL, both stripped,
#                                 the sample system/twk2_*.txt, a voice set and README.txt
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

name=advtwk2-${version}-win32
stage=build-release/zip/$name
rm -rf build-release/zip
mkdir -p "$stage/stdcall" "$stage/system"
cp "$win32/release/ADVTWK2.DLL" "$stage/ADVTWK2.DLL"
cp "$win32/release/stdcall/ADVTWK2.DLL" "$stage/stdcall/ADVTWK2.DLL"
cp sample-host/system/twk2_*.txt "$stage/system/"

# The voice set for the sample templates' fixed phrases, made by 'advtwk2 voices' from
# the fixed half alone (the four templates in their order), so that no flight's own
# call sign joins it.
script=build-release/zip/fixed-half.adv
cat sample-host/system/twk2_0.txt sample-host/system/twk2_1.txt sample-host/system/twk2_2.txt \
  sample-host/system/twk2_3.txt >"$script"
build-release/advtwk2 voices "$script" -o "$stage/sound"
voices_entry='sound\twk\...
    Spoken phrases of the sample templates: the files the scripts PLAY, under the paths
    the scripts give (twk\alpha\P\A.wav, ...). Copy what is in sound\ (the twk folder)
    into the folder from which the simulator resolves the PLAY paths, keeping the
    folders as they are. The call sign files of a flight (twk\id\...) are not in it:
    "advtwk2 voices" makes those for a script.'

# README.txt with Windows line ends.
readme=$(<packaging/README-windows.txt)
readme=${readme//@VERSION@/$version}
readme=${readme//@VOICES_ENTRY@/"$voices_entry"}
printf '%s\n' "$readme" | sed 's/$/\r/' >"$stage/README.txt"

rm -f "dist/$name.zip"
(cd build-release/zip && cmake -E tar cf "$root/dist/$name.zip" --format=zip "$name")
echo "release.sh: dist/$name.zip"
