#!/usr/bin/env bash
# Runs the suite's programs (the BASIC and C programs of tests/, through `krandle run` or as bound games)
# once each under valgrind's memcheck. A test fails on any memory error or definite leak valgrind
# reports in the run-time, as well as on its own expectations.
#   tools/valgrind.sh [REGEX]          the native build in build/: its BASIC programs (those whose test
#                                      name matches REGEX, as ctest -R); the C-module tests run in the
#                                      i386 build and are left out here
#   tools/valgrind.sh --i386 [REGEX]   the i386 build in build-i386/ and all its module tests
# Needs valgrind (and libc6-dbg:i386 for --i386; tools/setup.sh installs both). Natively, valgrind 3.19
# stops at the rdtscp instruction with which libhwy (pulled in by the image libraries) times itself as
# it loads: tests/valgrind/hwy_timer.c, preloaded, stands in for that routine. Valgrind's i386 tools
# are i386 programs themselves: where the kernel cannot run i386 code and qemu-user runs it instead,
# memcheck cannot work (its translated code fails its own host-state checks), so --i386 refuses there.
set -euo pipefail
cd "$(dirname "$0")/.."

dir=build
cmake_opts=(-DKRANDLE_ARCH=native)
wrapper_env=""
if [ "${1:-}" = "--i386" ]; then
  shift
  dir=build-i386
  cmake_opts=(-DKRANDLE_ARCH=i386)
else
  [ "${1:-}" = "--native" ] && shift # the default; still accepted from before the native build was
  source tools/build_folder.sh
  mkdir -p "$dir"
  gcc -shared -fPIC -O2 tests/valgrind/hwy_timer.c -o "$dir/hwy_timer_preload.so"
  wrapper_env="env LD_PRELOAD=$PWD/$dir/hwy_timer_preload.so"
fi

for entry in /proc/sys/fs/binfmt_misc/*; do
  [ "$dir" = build-i386 ] || break
  case "$(basename "$entry")" in register | status) continue ;; esac
  if head -1 "$entry" 2> /dev/null | grep -qx enabled &&
    grep -qE '^magic 7f454c460101[0-9a-f]*0300$' "$entry" 2> /dev/null; then
    echo "valgrind.sh: i386 programs run under qemu-user on this machine ($entry), and valgrind's i386" >&2
    echo "valgrind.sh: memcheck cannot run under emulation. Run this on a machine whose kernel runs i386" >&2
    echo "valgrind.sh: programs itself (the native run, tools/valgrind.sh without --i386, works here)." >&2
    exit 2
  fi
done
if ! command -v valgrind > /dev/null || [ "$dir" = build-i386 ] && [ ! -d /usr/lib/debug/.build-id ] && [ ! -d /usr/lib/debug/lib/i386-linux-gnu ]; then
  echo "valgrind.sh: needs valgrind, and libc6-dbg:i386 for --i386 (tools/setup.sh installs them)" >&2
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
# Tests labelled i386 in the native build run module images in the i386 build, outside valgrind's reach.
def labels(t):
    return [l for p in t.get("properties", []) if p["name"] == "LABELS" for l in p["value"]]
picked = [t for t in tests if re.search(sys.argv[1], t["name"]) and "i386" not in labels(t) and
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
