#!/usr/bin/env bash
# Soak run: tests/basic/soak/churn.bb with a million iterations (the suite runs it with 10 000) of
# strings, objects, images and file opens/closes. Passes when the counters end at zero and resident
# memory stopped growing after the first tenth.
#   tools/soak.sh [ITERATIONS] [BUILD_DIR]     (defaults: 1000000, build: the native build)
set -euo pipefail
cd "$(dirname "$0")/.."
iterations=${1:-1000000}
dir=${2:-build}
if [ ! -x "$dir/bin/krandle" ]; then
  cmake -B "$dir" -S . > /dev/null
  cmake --build "$dir" -j"$(nproc)" --target krandle-tool
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
start=$(date +%s)
set +e
(cd "$work" && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null LC_ALL=C \
  nice -n 10 "$OLDPWD/$dir/bin/krandle" run --debug "$OLDPWD/tests/basic/soak/churn.bb" "$iterations") \
  > "$work/out" 2> "$work/err"
rc=$?
set -e
cat "$work/out" "$work/err"
echo "soak: $iterations iterations in $(($(date +%s) - start)) s, exit $rc"
if [ $rc -ne 0 ] || ! grep -qx "resident memory steady" "$work/out" ||
  ! grep -qx "Active strings:0" "$work/err" || ! grep -qx "Active objects:0" "$work/err"; then
  echo "soak: FAILED" >&2
  exit 1
fi
echo "soak: passed"
