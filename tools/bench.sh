#!/usr/bin/env bash
# Builds the optimised native tree (build-bench/) and runs every benchmark once; each prints its figures
# and ratios. The figures in the README come from this script on an x86-64 machine.
#   tools/bench.sh [NAME...]   only the benchmarks named (bench_images or images), after the build
set -euo pipefail
cd "$(dirname "$0")/.."
opts=(-DCMAKE_BUILD_TYPE=Release -DKRANDLE_ARCH=native)
if command -v ccache > /dev/null; then  # a rebuild of unchanged sources comes from the cache
  opts+=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -B build-bench -S . "${opts[@]}" > /dev/null
cmake --build build-bench -j"$(nproc)"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

wanted=()
for name in "$@"; do wanted+=("bench_${name#bench_}"); done

# A benchmark that fails is named at the end; the others still run.
failed=()
for b in build-bench/bench/bench_*; do
  [ -x "$b" ] || continue
  name=$(basename "$b")
  if [ ${#wanted[@]} -gt 0 ] && [[ ! " ${wanted[*]} " == *" $name "* ]]; then continue; fi
  echo "== $name"
  "$b" || failed+=("$name")
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "bench.sh: failed: ${failed[*]}" >&2
  exit 1
fi
