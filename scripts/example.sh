#!/usr/bin/env bash
# Builds advtwk2 and generates the adventure of the bundled example flight.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/common.sh

bash scripts/packages.sh "${BUILD_PACKAGES[@]}"
configure build -DCMAKE_BUILD_TYPE=RelWithDebInfo
ninja -C build advtwk2 >/dev/null

mkdir -p out
# The dialog's two answers are given here, so the program never stops to ask.
./build/advtwk2 generate examples/eddf-lfpg.json -o out/eddf-lfpg.adv \
  --takeoff-announce --landing-announce --seed 20261222 --voices out/sounds "$@"
