#!/usr/bin/env bash
# Builds the optimised tree and runs every benchmark once; each prints its figures and ratios.
set -euo pipefail
cd "$(dirname "$0")/.."
opts=(-DCMAKE_BUILD_TYPE=Release)
if command -v ccache > /dev/null; then  # a rebuild of unchanged sources comes from the cache
  opts+=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -B build-bench -S . "${opts[@]}" > /dev/null
cmake --build build-bench -j"$(nproc)"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

# Where the kernel cannot run i386 programs, tools/setup.sh has them run under qemu-user. The kernel
# then starts the interpreter in their place, so the running process' executable (seen from outside,
# where qemu cannot disguise it) is qemu, not the program.
i386_interpreter() {
  local dir pid exe shell_exe i
  dir=$(mktemp -d)
  printf '#include <stdio.h>\nint main(void) { return getchar() == EOF ? 0 : 1; }\n' > "$dir/probe.c"
  gcc -m32 "$dir/probe.c" -o "$dir/probe"
  shell_exe=$(readlink /proc/$$/exe)
  sleep 5 | "$dir/probe" &
  pid=$!
  exe=$shell_exe
  for i in $(seq 100); do
    exe=$(readlink "/proc/$pid/exe" 2> /dev/null || true)
    [ -n "$exe" ] && [ "$exe" != "$shell_exe" ] && break
    sleep 0.02
  done
  kill "$pid" 2> /dev/null || true
  wait "$pid" 2> /dev/null || true
  rm -rf "$dir"
  case "$exe" in "$dir/probe" | "$dir/probe (deleted)") ;; *) echo "$exe" ;; esac
}
interpreter=$(i386_interpreter)
if [ -n "$interpreter" ]; then
  echo "WARNING: this kernel cannot run i386 programs; they run emulated under $interpreter." >&2
  echo "WARNING: the figures below are emulated and not comparable with native runs or the README." >&2
fi

# A benchmark that fails is named at the end; the others still run.
failed=()
for b in build-bench/bench/bench_*; do
  [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  "$b" || failed+=("$(basename "$b")")
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "bench.sh: failed: ${failed[*]}" >&2
  exit 1
fi
