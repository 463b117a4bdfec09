#!/usr/bin/env bash
# Builds Krandle and runs the test suite headless (tests that need a display start their own Xvfb).
#   tools/test.sh             the native build in build/ and, where this machine can build i386 code
#                             (x86-64 with gcc-multilib), the i386 build's tool and run-time in
#                             build-i386/; then the native suite. Module images (the C-module tests,
#                             Windows-built games) run in it through the i386 build, and every BASIC
#                             program is compared between the two builds (basic.differential).
#   tools/test.sh --i386      the whole i386 build in build-i386/ and its own suite (under qemu-user
#                             where the kernel runs no i386 code)
#   tools/test.sh --i386-only only the host tests that load i386 code into their own process and so
#                             exist only in the i386 build (label i386-only), built and run there
#   tools/test.sh --sanitize  the native build with AddressSanitizer, UndefinedBehaviorSanitizer and
#                             LeakSanitizer in build-asan/ (module images are left out: they run in the
#                             i386 build, which is not instrumented)
#   tools/test.sh --i386 --sanitize   the i386 build with the sanitizers in build-i386-asan/
#   extra arguments go to ctest (for example -R spine)
set -euo pipefail
cd "$(dirname "$0")/.."
i386=0
i386_only=0
sanitize=0
while [ "${1:-}" = "--sanitize" ] || [ "${1:-}" = "--i386" ] || [ "${1:-}" = "--i386-only" ] ||
  [ "${1:-}" = "--native" ]; do
  case "$1" in
    --i386) i386=1 ;;
    --i386-only) i386=1 i386_only=1 ;;
    --sanitize) sanitize=1 ;;
    --native) ;; # the default; still accepted from before the native build was
  esac
  shift
done

common=()
# ccache, where it is installed, makes a rebuild of the same sources (the sanitizer build of CI, a second
# checkout) a matter of seconds.
if command -v ccache > /dev/null; then
  common+=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
if [ $sanitize = 1 ]; then
  common+=(-DKRANDLE_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug)
fi

if [ $i386 = 1 ]; then
  dir=build-i386
  [ $sanitize = 1 ] && dir=build-i386-asan
  cmake -B "$dir" -S . -DKRANDLE_ARCH=i386 "${common[@]}" > /dev/null
  if [ $i386_only = 1 ]; then
    cmake --build "$dir" -j"$(nproc)" --target i386_only_tests
    exec ctest --test-dir "$dir" --output-on-failure -j"$(nproc)" -L i386-only "$@"
  fi
  cmake --build "$dir" -j"$(nproc)"
  exec ctest --test-dir "$dir" --output-on-failure -j"$(nproc)" "$@"
fi

dir=build
[ $sanitize = 1 ] && dir=build-asan
source tools/build_folder.sh
opts=(-DKRANDLE_ARCH=native -DKRANDLE_I386_BUILD="$PWD/build-i386")
# The plain native suite runs module images through the i386 build: its tool and run-time are built
# first, where this machine's compiler can target i386.
# (Without --sanitize, `common` holds only the compiler launcher.)
if [ $sanitize = 0 ] && gcc -m32 -c -x c /dev/null -o /dev/null 2> /dev/null; then
  cmake -B build-i386 -S . -DKRANDLE_ARCH=i386 "${common[@]}" > /dev/null
  cmake --build build-i386 -j"$(nproc)" --target krandle-tool krandle-runtime
fi
cmake -B "$dir" -S . "${opts[@]}" "${common[@]}" > /dev/null
cmake --build "$dir" -j"$(nproc)"
ctest --test-dir "$dir" --output-on-failure -j"$(nproc)" "$@"
