#!/usr/bin/env bash
# The live test of `advtwk2 fly` with a real FlightGear: installs Debian's flightgear (for
# this test only; it is no dependency of the package), builds the program and runs
# tests/fly/fgfs_live_test.sh (about 5 minutes: FlightGear's start, then the example
# flight at 32 times real speed). Usage: scripts/fgfs-live-test.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/common.sh

bash scripts/packages.sh "${BUILD_PACKAGES[@]}" "${FGFS_TEST_PACKAGES[@]}"
build=${1:-build}
configure "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
ninja -C "$build" -j "$(nproc 2>/dev/null || echo 2)" advtwk2 advtwk2_fgfs_mover
# Debian installs fgfs in /usr/games.
PATH=$PATH:/usr/games bash tests/fly/fgfs_live_test.sh "$build"
