#!/usr/bin/env bash
# Checks the includes against the layers, builds everything and runs every test: the
# unit tests once as is and once under AddressSanitizer and UndefinedBehaviorSanitizer,
# the Debian package installed into a temporary root, the fuzz targets briefly, the
# Windows plug-in's tests under Wine, then the Windows zip made from that cross build,
# and last `advtwk2 fly` against a real FlightGear.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/common.sh

bash scripts/packages.sh "${BUILD_PACKAGES[@]}" "${RELEASE_PACKAGES[@]}"
bash scripts/locales.sh

# No include from a lower layer into a higher one (docs/architecture.md).
bash scripts/check-layers.sh
jobs=$(nproc 2>/dev/null || echo 2)

# The open navigation data for the planner's end-to-end tests (cached after the first
# run; only the navigation files of the package are kept).
bash scripts/navdata.sh

configure build -DCMAKE_BUILD_TYPE=RelWithDebInfo
ninja -C build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"

configure build-asan -DCMAKE_BUILD_TYPE=Debug -DADVTWK2_SANITIZE=ON -DADVTWK2_BUILD_BENCHMARKS=OFF
ninja -C build-asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure -j "$jobs"

# The Debian package: installed into a temporary root, run from there.
bash scripts/package-test.sh

# Every fuzz target for a few seconds on its seed corpus (about a minute in all).
bash scripts/fuzz.sh

# The Windows plug-in: cross build with MinGW-w64 and its tests under Wine.
bash scripts/windows-test.sh

# The Windows zip, from the cross build just tested: its files, plug-ins and README.txt.
bash scripts/zip-test.sh

# `advtwk2 fly` live against FlightGear under Xvfb, with the build tree above (flightgear,
# xvfb, xauth, dbus and python3 are installed for this test only; about 5 minutes here,
# bounded at about 35). Its skip (77: FlightGear, Xvfb or D-Bus absent or not
# installable) is told and passes; a failure fails the test command.
fgfs_status=0
bash scripts/fgfs-live-test.sh build || fgfs_status=$?
case $fgfs_status in
  0) ;;
  77) echo "the live FlightGear test was skipped (the reason is above)" ;;
  *) echo "the live FlightGear test failed ($fgfs_status)"; exit "$fgfs_status" ;;
esac
