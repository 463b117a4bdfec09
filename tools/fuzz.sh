#!/usr/bin/env bash
# Builds the fuzz targets (fuzz/, native x86-64, libFuzzer with ASan, UBSan and LSan) and runs each for
# a bounded time, at most two at a time and under nice. A crash, a leak, undefined behaviour or an input
# that takes more than a second fails the run; the input is kept in build-fuzz/findings/.
#
#   tools/fuzz.sh [TARGET...] [--time S] [--runs N] [--jobs N]
#
# TARGET: module_image elf_object pe_resource picture stream packet sound basic tracker midi movie
# (default: all).
# --time: seconds per target (default 60). --runs: also stop a target after N executions.
# --jobs: targets at once (default 2).
# The corpus of each target grows in build-fuzz/corpus/TARGET across runs; the seeds are made afresh
# in build-fuzz/seeds/TARGET from the repository (fixtures, small programs, the run-time's writers);
# fuzz/regressions/TARGET holds every input that once found a fault, run again each time.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
ALL=(module_image elf_object pe_resource picture stream packet sound basic tracker midi movie)
TIME=60
JOBS=2
RUNS=-1
TARGETS=()
while [ $# -gt 0 ]; do
  case "$1" in
    --time) TIME=$2; shift 2 ;;
    --jobs) JOBS=$2; shift 2 ;;
    --runs) RUNS=$2; shift 2 ;;
    -h|--help) sed -n '2,14p' "$0"; exit 0 ;;
    *)
      if [[ " ${ALL[*]} " != *" $1 "* ]]; then echo "fuzz.sh: no target '$1' (${ALL[*]})" >&2; exit 2; fi
      TARGETS+=("$1"); shift ;;
  esac
done
[ ${#TARGETS[@]} -gt 0 ] || TARGETS=("${ALL[@]}")

OUT=$ROOT/build-fuzz
mkdir -p "$OUT"

# The native build's tool gives the run-time's declarations (for the BASIC front end) and builds the
# test suite's Windows executables (seeds of the PE reader).
source tools/build_folder.sh
if [ ! -f build/CMakeCache.txt ]; then
  cmake -B build -S . > /dev/null
fi
cmake --build build -j2 --target krandle-tool pe_games > "$OUT/tool-build.log" 2>&1 ||
  { cat "$OUT/tool-build.log" >&2; exit 1; }
build/bin/krandle symbols > "$OUT/declarations.new"
if cmp -s "$OUT/declarations.new" "$OUT/declarations.txt"; then rm "$OUT/declarations.new"
else mv "$OUT/declarations.new" "$OUT/declarations.txt"; fi

LAUNCHER=()
if command -v ccache > /dev/null; then
  LAUNCHER=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
if [ ! -f "$OUT/CMakeCache.txt" ]; then
  cmake -B "$OUT" -S fuzz -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DKR_DECLARATIONS="$OUT/declarations.txt" "${LAUNCHER[@]}" > /dev/null
fi
cmake --build "$OUT" -j2 > "$OUT/build.log" 2>&1 || { cat "$OUT/build.log" >&2; exit 1; }

# --- Seeds ---------------------------------------------------------------------------------------------
SEEDS=$OUT/seeds
rm -rf "$SEEDS"
for t in "${ALL[@]}"; do mkdir -p "$SEEDS/$t"; done
"$OUT/make_seeds" "$SEEDS/packet" "$SEEDS/module_image"
cp build/tests/portable/pe_game.kmod "$SEEDS/module_image/"
cp build/tests/portable/pe_game.exe build/tests/portable/no_module.exe "$SEEDS/pe_resource/"
cp build/tests/portable/pe_game.kmod "$SEEDS/pe_resource/"
# ELF objects as the module tests compile them.
for src in tests/portable/pe_game.c tests/modules/files/stream_hostile.c tests/modules/core/strings.c; do
  gcc -m32 -c -fno-pic -mno-sse -O1 -fno-stack-protector -fno-asynchronous-unwind-tables -fno-builtin \
    -ffreestanding -Itests/include -Ibuild/include "$src" -o "$SEEDS/elf_object/$(basename "$src" .c).o"
done
# Pictures: the image fixtures of the tests, each after the byte that picks its name's extension.
picture_seed() {
  local ext=${1##*.} byte=7
  case "${ext,,}" in bmp) byte=0 ;; png) byte=1 ;; jpg) byte=2 ;; tga) byte=3 ;; pcx) byte=4 ;; lbm) byte=6 ;; esac
  { printf "\\x$(printf %02x $byte)"; cat "$1"; } > "$SEEDS/picture/$(basename "$1")"
}
for f in tests/fixtures/images/*.* tests/fixtures/images/variants/*; do
  case "$f" in *.py|*.cpp) continue ;; esac
  [ "$(stat -c %s "$f")" -le 8192 ] && picture_seed "$f"
done
python3 fuzz/support/make_sound_seeds.py "$SEEDS/sound"
# Songs: the audio tests' module and MIDI file, and tiny XM, S3M, IT and MIDI files; tiny movies made by
# FFmpeg's encoders from the movie tests' pattern.
python3 fuzz/support/make_song_seeds.py "$SEEDS/tracker" "$SEEDS/midi"
python3 fuzz/support/make_movie_seeds.py "$SEEDS/movie"
# Streams: the first byte picks ReadString (0) or ReadLine (1) for the first eight reads.
printf '\x00\x05\x00\x00\x00hello\x03\x00\x00\x00abc' > "$SEEDS/stream/strings"
printf '\xffone\r\ntwo\nthree\r\r\n\nlast' > "$SEEDS/stream/lines"
printf '\x0a\x02\x00\x00\x00hiline\r\n\xff\xff\xff\x7fcut' > "$SEEDS/stream/mixed"
for f in tests/basic/*/*.bb tests/basic/*.bb examples/demo/game.bb; do
  [ -f "$f" ] && [ "$(stat -c %s "$f")" -le 16384 ] && cp "$f" "$SEEDS/basic/"
done

# --- Runs ----------------------------------------------------------------------------------------------
max_len() {
  case "$1" in
    pe_resource|movie) echo 16384 ;;
    picture|elf_object) echo 8192 ;;
    basic) echo 2048 ;;
    *) echo 4096 ;;
  esac
}

# libFuzzer options of one target beyond the common ones. The BASIC front end runs so much code per
# input that libFuzzer's entropic bookkeeping of its many features took half its time; plain scheduling
# doubles its executions per second.
target_flags() {
  case "$1" in
    basic) echo -entropic=0 ;;
  esac
}

# One libFuzzer session of target $1 for $2 seconds and $3 executions (-1: no limit), log in $4.
fuzz_session() {
  local t=$1
  # In a directory of its own: the BASIC front end resolves Include names from there.
  # Leaks of system libraries that are not ours are listed in fuzz/lsan.supp. Freed memory stays with
  # the allocator rather than going back to the system in bursts that stall a loaded machine.
  (cd "$OUT/work/$t" && LSAN_OPTIONS=suppressions=$ROOT/fuzz/lsan.supp:print_suppressions=0 \
    ASAN_OPTIONS=allocator_release_to_os_interval_ms=-1 nice -n 10 \
    "$OUT/fuzz_$t" -timeout=1 -rss_limit_mb=2560 -max_len="$(max_len "$t")" \
    -max_total_time="$2" -runs="$3" -print_final_stats=1 $(target_flags "$t") -artifact_prefix="$OUT/findings/$t-" \
    "$OUT/corpus/$t" "$SEEDS/$t" $(ls -d "$ROOT/fuzz/regressions/$t" 2> /dev/null) > "$4" 2>&1)
}

# Whether the input $2 of target $1 takes over a second in each of three runs of its own. libFuzzer's
# time-out is wall-clock time, so on a loaded machine a starved process can trip it on an input that
# takes milliseconds; such a stall is logged and fuzzing goes on.
slow_input() {
  local i
  for i in 1 2 3; do
    (cd "$OUT/work/$1" && nice -n 10 "$OUT/fuzz_$1" -timeout=1 "$2" > /dev/null 2>&1) && return 1
  done
  return 0
}

# Fuzzes target $1 for TIME seconds (and at most RUNS executions), in sessions that resume after a stall.
# Totals go to logs/TARGET.{runs,seconds,stalls}; the status is libFuzzer's for a finding.
run_target() {
  local t=$1 start=$SECONDS runs=0 stalls=0 session=0 status=0 left log done_runs unit
  mkdir -p "$OUT/corpus/$t" "$OUT/work/$t" "$OUT/findings" "$OUT/logs"
  rm -f "$OUT/logs/$t".*
  while :; do
    left=$((TIME - (SECONDS - start)))
    [ "$left" -gt 0 ] || break
    session=$((session + 1))
    log=$OUT/logs/$t.$session.log
    status=0
    fuzz_session "$t" "$left" "$([ "$RUNS" -lt 0 ] && echo -1 || echo $((RUNS - runs)))" "$log" || status=$?
    ln -sf "$(basename "$log")" "$OUT/logs/$t.log"
    done_runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    if [ -z "$done_runs" ]; then  # a finding ends the session before its statistics
      done_runs=$(grep -oE '^#[0-9]+' "$log" | tail -1 | tr -d '#' || true)
    fi
    runs=$((runs + ${done_runs:-0}))
    [ "$status" -ne 0 ] || break
    unit=$(sed -n 's/.*Test unit written to //p' "$log" | tail -1)
    if grep -q 'ERROR: libFuzzer: timeout' "$log" && [ -n "$unit" ] && ! slow_input "$t" "$unit"; then
      stalls=$((stalls + 1))
      mkdir -p "$OUT/findings/stalls"
      mv "$unit" "$OUT/findings/stalls/"
      status=0
      continue
    fi
    break
  done
  echo "$runs" > "$OUT/logs/$t.runs"
  echo $((SECONDS - start)) > "$OUT/logs/$t.seconds"
  echo "$stalls" > "$OUT/logs/$t.stalls"
  return $status
}

summary() {
  local t=$1 runs secs stalls cov
  runs=$(cat "$OUT/logs/$t.runs" 2> /dev/null || echo '?')
  secs=$(cat "$OUT/logs/$t.seconds" 2> /dev/null || echo '?')
  stalls=$(cat "$OUT/logs/$t.stalls" 2> /dev/null || echo 0)
  cov=$(grep -hoE 'cov: [0-9]+ ft: [0-9]+' "$OUT/logs/$t".*.log 2> /dev/null | tail -1 || true)
  printf '%-13s %10s execs in %5ss  %s  (%s stalls resumed)\n' "$t" "$runs" "$secs" "${cov:-}" "$stalls"
}

# At most JOBS targets at once; each one's exit status is collected at the end.
declare -A PIDS=()
FAILED=()
for t in "${TARGETS[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$JOBS" ]; do sleep 1; done
  echo "fuzz.sh: $t for ${TIME}s"
  run_target "$t" &
  PIDS[$t]=$!
done
for t in "${TARGETS[@]}"; do
  if ! wait "${PIDS[$t]}"; then FAILED+=("$t"); fi
done

echo "fuzz.sh: results (logs in $OUT/logs)"
for t in "${TARGETS[@]}"; do summary "$t"; done
if [ ${#FAILED[@]} -gt 0 ]; then
  for t in "${FAILED[@]}"; do
    echo "fuzz.sh: $t FAILED:" >&2
    grep -E 'ERROR:|SUMMARY:|runtime error|Test unit written' "$OUT/logs/$t.log" | head -8 >&2 || true
  done
  exit 1
fi
echo "fuzz.sh: no findings"
