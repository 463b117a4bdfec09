#!/usr/bin/env bash
# Cross-builds Krandle for arm64 (aarch64) in build-arm64/ with Debian's aarch64 cross compiler and runs
# a subset of the suite under qemu-user. Exits non-zero on any failure. Runs as root, or through sudo.
#
#   tools/arm64.sh            set up, build, test
#   tools/arm64.sh --build    set up and build only
#
# The arm64 libraries are not installed on the system: Debian's arm64 packages that the build needs
# (their whole dependency closure, worked out by apt itself from an empty package database) are
# downloaded with a private apt state and unpacked into build-arm64/sysroot/. The system's own amd64 and
# i386 packages stay untouched, so nothing conflicts with them (libcdio-dev, for one, cannot be
# installed for two architectures at once). The sysroot is made again only when the package list changes.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build="$root/build-arm64"
sysroot="$build/sysroot"
only_build=0
case "${1:-}" in
  --build) only_build=1 ;;
  "") ;;
  *)
    echo "usage: tools/arm64.sh [--build]" >&2
    exit 2
    ;;
esac
SUDO=""
if [ "$(id -u)" != 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
start=$SECONDS
step() { echo "arm64: $* ($((SECONDS - start)) s)"; }

# The host's tools: the cross compilers, qemu-user, and what any build needs. Another apt run may hold
# the package database for a while: wait for it rather than fail.
HOST_PKGS=(gcc-aarch64-linux-gnu g++-aarch64-linux-gnu qemu-user-static cmake pkg-config make python3
  ccache debian-archive-keyring dpkg-dev)
missing=()
for p in "${HOST_PKGS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2> /dev/null | grep -q "ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  step "installing ${missing[*]}"
  $SUDO apt-get -o DPkg::Lock::Timeout=900 update -qq
  $SUDO apt-get -o DPkg::Lock::Timeout=900 install -y -qq --no-install-recommends "${missing[@]}"
fi

# The arm64 development packages of the build (the same list as tools/setup.sh's native ones) and the
# fonts the tests draw text with. The C and C++ libraries come with the cross compiler.
ARM64_PKGS=(libsdl2-dev libfreeimage-dev libfreetype-dev libfontconfig-dev libjpeg62-turbo-dev libenet-dev
  libopenal-dev libsndfile1-dev libxmp-dev libfluidsynth-dev libcdio-dev
  libavformat-dev libavcodec-dev libswscale-dev libswresample-dev libavutil-dev
  libgtest-dev nlohmann-json3-dev fonts-liberation fonts-dejavu-core)
want="$(printf '%s\n' "${ARM64_PKGS[@]}")"
if [ ! -f "$sysroot/.packages" ] || [ "$(cat "$sysroot/.packages")" != "$want" ]; then
  step "making the arm64 sysroot"
  apt_dir="$build/apt"
  rm -rf "$sysroot" "$apt_dir"
  mkdir -p "$apt_dir/lists/partial" "$apt_dir/archives/partial" "$apt_dir/state" "$apt_dir/log" "$sysroot"
  : > "$apt_dir/status"
  . /etc/os-release
  cat > "$apt_dir/sources.list" << EOF
deb [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian $VERSION_CODENAME main
deb [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian $VERSION_CODENAME-updates main
deb [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian-security $VERSION_CODENAME-security main
EOF
  # Every state apt keeps (package lists, database, archives, locks, logs) lies in build-arm64/apt;
  # the empty database makes apt resolve every dependency, so the list above names only what the build
  # uses directly.
  APT_OPTS=(-o APT::Architecture=arm64 -o APT::Architectures=arm64
    -o Dir::Etc::SourceList="$apt_dir/sources.list" -o Dir::Etc::SourceParts=/nonexistent
    -o Dir::State="$apt_dir/state" -o Dir::State::Lists="$apt_dir/lists" -o Dir::State::status="$apt_dir/status"
    -o Dir::Cache="$apt_dir" -o Dir::Cache::Archives="$apt_dir/archives" -o Dir::Log="$apt_dir/log"
    -o APT::Sandbox::User=root -o APT::Install-Recommends=false -o Debug::NoLocking=false -qq)
  apt-get "${APT_OPTS[@]}" update
  apt-get "${APT_OPTS[@]}" install -y --download-only "${ARM64_PKGS[@]}" > "$apt_dir/download.log"
  step "unpacking $(ls "$apt_dir/archives"/*.deb | wc -l) packages"
  find "$apt_dir/archives" -name '*.deb' -print0 | xargs -0 -P "$(nproc)" -I{} dpkg-deb -x {} "$sysroot"
  # Symbolic links that packages make absolute (libfoo.so -> /lib/...) point into the sysroot instead.
  find "$sysroot" -type l -lname '/*' -print0 | while IFS= read -r -d '' link; do
    target=$(readlink "$link")
    ln -sfn "$(realpath -m --relative-to="$(dirname "$link")" "$sysroot$target")" "$link"
  done
  rm -rf "$apt_dir/archives"
  printf '%s' "$want" > "$sysroot/.packages"
fi
step "sysroot ready"

# Programs of the build (the tool makes the demo while building) and of the tests run under qemu-user:
# the kernel hands arm64 executables to qemu-aarch64-static when it cannot run them itself (registered
# once through binfmt_misc, as tools/setup.sh does for i386), and QEMU_LD_PREFIX gives them the
# sysroot's libraries.
export QEMU_LD_PREFIX="$sysroot"
probe="$build/probe"
mkdir -p "$build"
printf 'int main(void) { return 0; }\n' | aarch64-linux-gnu-gcc -x c - -static -o "$probe"
if ! "$probe" 2> /dev/null; then
  binfmt=/proc/sys/fs/binfmt_misc
  if [ ! -e "$binfmt/register" ]; then
    $SUDO mount -t binfmt_misc binfmt_misc "$binfmt"
  fi
  if [ ! -e "$binfmt/krandle-aarch64" ]; then
    step "registering qemu-aarch64-static for arm64 programs"
    # arm64 ELF executables and shared objects (type 2 or 3, machine 0xb7); F: the interpreter is opened
    # now, so it works inside chroots and namespaces too.
    magic='\x7fELF\x02\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\xb7\x00'
    mask='\xff\xff\xff\xff\xff\xff\xff\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff'
    echo ":krandle-aarch64:M::$magic:$mask:/usr/bin/qemu-aarch64-static:F" | $SUDO tee "$binfmt/register" > /dev/null
  fi
  "$probe" || { echo "arm64: arm64 programs do not run here, even under qemu-user" >&2; exit 1; }
fi

step "building"
export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=true
cmake -S . -B "$build" -DKRANDLE_ARCH=native -DCMAKE_TOOLCHAIN_FILE="$root/cmake/aarch64-linux-gnu.cmake" \
  -DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache > "$build/configure.log"
# What the tests below use: the tool, the run-time and the demo (the layer checks and the editor tests'
# pieces are the same on every architecture; the CallDLL tests' library is an i386 one, for modules).
cmake --build "$build" -j"$(nproc)" --target krandle-tool krandle-runtime demo > "$build/build.log" 2>&1 || {
  tail -50 "$build/build.log" >&2
  exit 1
}
step "built"
[ "$only_build" = 1 ] && exit 0

# The subset run under qemu-user: the BASIC programs of tests/basic that need nothing but the run-time
# (the language, its errors, every handle kind, files and sockets on loopback, the pixel loops) and the
# demo's headless check. Left out: display/ (a window driven under Xvfb), the soak run (left out of every
# native build) and the differential test (it compares with the i386 build); the compiler's front-end
# tests (error table, fuzz) and the editor tools do the same work on every architecture.
step "testing"
ctest --test-dir "$build" --output-on-failure -j"$(nproc)" \
  -R '^(basic\.(core|compat|errors|handles|pixels)\.|demo\.headless$)' -E '^basic\.soak\.'
step "done"
