#!/usr/bin/env bash
# Builds Krandle and runs the whole test suite headless (tests that need a display start their own Xvfb).
#   tools/test.sh             build in build/ and run every test
#   tools/test.sh --sanitize  the same with AddressSanitizer and UndefinedBehaviorSanitizer, in build-asan/
#   extra arguments go to ctest (for example -R spine)
set -euo pipefail
cd "$(dirname "$0")/.."
dir=build
opts=()
if [ "${1:-}" = "--sanitize" ]; then
  shift
  dir=build-asan
  opts+=(-DKRANDLE_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug)
fi
cmake -B "$dir" -S . "${opts[@]}" > /dev/null
cmake --build "$dir" -j"$(nproc)"
ctest --test-dir "$dir" --output-on-failure -j"$(nproc)" "$@"
