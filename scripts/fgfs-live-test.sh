#!/usr/bin/env bash
# The live test of `advtwk2 fly` with a real FlightGear: installs Debian's flightgear (for
# this test only; it is no dependency of the package), builds the program and runs
# tests/fly/fgfs_live_test.sh (about 5 minutes: FlightGear's start, then the example
# flight and a planned one at 32 times real speed). Exit status: the test's (0 passed,
# 1 failed, 77 skipped, the reason printed); where FlightGear cannot be installed the
# test is skipped. Usage: scripts/fgfs-live-test.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/common.sh

bash scripts/packages.sh "${BUILD_PACKAGES[@]}"
if ! bash scripts/packages.sh "${FGFS_TEST_PACKAGES[@]}"; then
  echo "SKIPPED: the live FlightGear test: the packages ${FGFS_TEST_PACKAGES[*]} could not be installed"
  exit 77
fi
build=${1:-build}
configure "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
ninja -C "$build" -j "$(nproc 2>/dev/null || echo 2)" advtwk2 advtwk2_fgfs_mover
# Debian installs fgfs in /usr/games.
PATH=$PATH:/usr/games bash tests/fly/fgfs_live_test.sh "$build"
