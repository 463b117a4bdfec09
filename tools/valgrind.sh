#!/usr/bin/env bash
# Runs every module test (the C and BASIC programs of tests/, through `krandle run` or as bound games)
# once under valgrind's memcheck, from the normal build in build/. A test fails on any memory error or
# definite leak valgrind reports in the run-time, as well as on its own expectations.
#   tools/valgrind.sh            all module tests
#   tools/valgrind.sh REGEX      only those whose test name matches REGEX (as ctest -R)
#   tools/valgrind.sh --native [REGEX]   the same from the native build in build-native/ (its BASIC
#                                programs), which works wherever valgrind does
# Needs valgrind and libc6-dbg:i386 (tools/setup.sh installs both). Valgrind's i386 tools are i386
# programs themselves: where the kernel cannot run i386 code and qemu-user runs it instead, memcheck
# cannot work (its translated code fails its own host-state checks), so the script refuses there.
# Natively, valgrind 3.19 stops at the rdtscp instruction with which libhwy (pulled in by the image
# libraries) times itself as it loads: tests/valgrind/hwy_timer.c, preloaded, stands in for that routine.
set -euo pipefail
cd "$(dirname "$0")/.."

dir=build
cmake_opts=()
wrapper_env=""
if [ "${1:-}" = "--native" ]; then
  shift
  dir=build-native
  cmake_opts+=(-DKRANDLE_ARCH=native)
  mkdir -p "$dir"
  gcc -shared -fPIC -O2 tests/valgrind/hwy_timer.c -o "$dir/hwy_timer_preload.so"
  wrapper_env="env LD_PRELOAD=$PWD/$dir/hwy_timer_preload.so"
fi

for entry in /proc/sys/fs/binfmt_misc/*; do
  [ "$dir" = build ] || break
  case "$(basename "$entry")" in register | status) continue ;; esac
  if head -1 "$entry" 2> /dev/null | grep -qx enabled &&
    grep -qE '^magic 7f454c460101[0-9a-f]*0300$' "$entry" 2> /dev/null; then
    echo "valgrind.sh: i386 programs run under qemu-user on this machine ($entry), and valgrind's i386" >&2
    echo "valgrind.sh: memcheck cannot run under emulation. Run this on a machine whose kernel runs i386" >&2
    echo "valgrind.sh: programs itself (the sanitizer suite, tools/test.sh --sanitize, works here)." >&2
    exit 2
  fi
done
if ! command -v valgrind > /dev/null || [ "$dir" = build ] && [ ! -d /usr/lib/debug/.build-id ] && [ ! -d /usr/lib/debug/lib/i386-linux-gnu ]; then
  echo "valgrind.sh: needs valgrind and libc6-dbg:i386 (tools/setup.sh installs them)" >&2
  exit 2
fi

cmake -B "$dir" -S . "${cmake_opts[@]}" > /dev/null
cmake --build "$dir" -j"$(nproc)"
supp=()
if [ -f tests/valgrind.supp ]; then supp=(--suppressions="$PWD/tests/valgrind.supp"); fi
export KRANDLE_TEST_WRAPPER="$wrapper_env valgrind --quiet --error-exitcode=99 --leak-check=full --show-leak-kinds=definite
  --errors-for-leak-kinds=definite --smc-check=all-non-file --track-origins=yes ${supp[*]}"
# ctest's own time limits are far too short under valgrind; the runner stretches each test's own limit.
exec python3 - "${1:-.}" "$dir" << 'PY'
import json, os, re, subprocess, sys
from concurrent.futures import ThreadPoolExecutor
tests = json.loads(subprocess.run(["ctest", "--test-dir", sys.argv[2], "--show-only=json-v1"], check=True,
                                  capture_output=True, text=True).stdout)["tests"]
picked = [t for t in tests if re.search(sys.argv[1], t["name"]) and
          any(a.endswith("run_module_test.py") for a in t["command"])]
def run(t):
    env, cwd = dict(os.environ), None
    for p in t.get("properties", []):
        if p["name"] == "ENVIRONMENT":
            env.update(kv.split("=", 1) for kv in p["value"])
        elif p["name"] == "WORKING_DIRECTORY":
            cwd = p["value"]
    r = subprocess.run(t["command"], env=env, cwd=cwd, capture_output=True, text=True, errors="replace")
    return t["name"], r.returncode, r.stdout + r.stderr
failed = []
with ThreadPoolExecutor(os.cpu_count() or 2) as pool:
    for name, rc, out in pool.map(run, picked):
        print(("ok    " if rc == 0 else "FAIL  ") + name, flush=True)
        if rc != 0:
            failed.append(name)
            print(out)
print("valgrind: %d of %d module tests clean" % (len(picked) - len(failed), len(picked)))
sys.exit(1 if failed else 0)
PY
