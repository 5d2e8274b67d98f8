#!/usr/bin/env bash
# Builds everything and runs every test: once as is, once under AddressSanitizer and
# UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/common.sh

bash scripts/packages.sh "${BUILD_PACKAGES[@]}"
jobs=$(nproc 2>/dev/null || echo 2)

configure build -DCMAKE_BUILD_TYPE=RelWithDebInfo
ninja -C build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"

configure build-asan -DCMAKE_BUILD_TYPE=Debug -DADVTWK2_SANITIZE=ON -DADVTWK2_BUILD_BENCHMARKS=OFF
ninja -C build-asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure -j "$jobs"

# The Windows plug-in: cross build with MinGW-w64 and its tests under Wine.
bash scripts/windows-test.sh
