#!/usr/bin/env bash
# Builds Krandle and runs the whole test suite headless (tests that need a display start their own Xvfb).
#   tools/test.sh             build in build/ and run every test
#   tools/test.sh --sanitize  the same with AddressSanitizer and UndefinedBehaviorSanitizer, in build-asan/
#   tools/test.sh --native    the native build (the host's architecture) in build-native/: its BASIC
#                             programs, and every one of them compared with the i386 build in build/
#   tools/test.sh --native --sanitize   the native build with the sanitizers (LeakSanitizer included)
#                             in build-native-asan/
#   extra arguments go to ctest (for example -R spine)
set -euo pipefail
cd "$(dirname "$0")/.."
dir=build
opts=()
native=0
sanitize=0
while [ "${1:-}" = "--sanitize" ] || [ "${1:-}" = "--native" ]; do
  [ "$1" = "--native" ] && native=1 || sanitize=1
  shift
done
if [ $native = 1 ]; then
  dir=build-native
  opts+=(-DKRANDLE_ARCH=native -DKRANDLE_I386_BUILD="$PWD/build")
fi
if [ $sanitize = 1 ]; then
  dir=$dir-asan
  opts+=(-DKRANDLE_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug)
fi
# ccache, where it is installed, makes a rebuild of the same sources (the sanitizer build of CI, a second
# checkout) a matter of seconds.
if command -v ccache > /dev/null; then
  opts+=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -B "$dir" -S . "${opts[@]}" > /dev/null
cmake --build "$dir" -j"$(nproc)"
ctest --test-dir "$dir" --output-on-failure -j"$(nproc)" "$@"
