#!/usr/bin/env bash
# Checks the includes against the layers, builds everything and runs every test: the
# unit tests once as is and once under AddressSanitizer and UndefinedBehaviorSanitizer,
# the Debian package installed into a temporary root, the fuzz targets briefly, and the
# Windows plug-in's tests under Wine, then the Windows zip made from that cross build.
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
