#!/usr/bin/env bash
# Builds the fuzz targets with clang's libFuzzer (AddressSanitizer, UndefinedBehavior-
# Sanitizer with float-cast-overflow) and runs each one for a bounded time on its seed
# corpus. Usage: scripts/fuzz.sh [SECONDS_PER_TARGET]   (default 8: about a minute in all)
# New inputs go to build-fuzz/corpus/<target>/, crashes to build-fuzz/artifacts/; the
# committed seeds in fuzz/corpus/ are only read.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-8}
bash scripts/packages.sh clang libclang-rt-14-dev cmake ninja-build nlohmann-json3-dev zlib1g-dev \
  libexpat1-dev

if [ ! -f build-fuzz/build.ninja ]; then
  cmake -S fuzz -B build-fuzz -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    >/dev/null
fi
ninja -C build-fuzz -j "$(nproc 2>/dev/null || echo 2)"

mkdir -p build-fuzz/artifacts
status=0
for seeds in fuzz/corpus/*/; do
  target=$(basename "$seeds")
  [ -x "build-fuzz/$target" ] || continue
  mkdir -p "build-fuzz/corpus/$target"
  echo "== $target: ${seconds}s"
  # Error boxes of the run go to stderr: -close_fd_mask=2 keeps them out of the log,
  # sanitizer and libFuzzer reports still show.
  log="build-fuzz/artifacts/$target.log"
  dict=()
  [ -f "fuzz/$target.dict" ] && dict=(-dict="fuzz/$target.dict")
  if "build-fuzz/$target" -max_total_time="$seconds" -max_len=16384 -timeout=20 \
      -rss_limit_mb=2048 -close_fd_mask=2 -print_final_stats=0 "${dict[@]}" \
      -artifact_prefix="build-fuzz/artifacts/$target-" \
      "build-fuzz/corpus/$target" "$seeds" >"$log" 2>&1; then
    tail -n 1 "$log"
  else
    tail -n 40 "$log"
    echo "== $target FAILED (input kept under build-fuzz/artifacts/)"
    status=1
  fi
done
exit $status
