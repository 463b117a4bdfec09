#!/usr/bin/env bash
# Builds the optimised tree and runs every benchmark once; each prints its figures and ratios.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -B build-bench -S . -DCMAKE_BUILD_TYPE=Release > /dev/null
cmake --build build-bench -j"$(nproc)"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
for b in build-bench/bench/bench_*; do
  [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  "$b"
done
