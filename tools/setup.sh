#!/usr/bin/env bash
# Installs everything the build, the tests, the benchmarks and the demo need on Debian 12 (x86-64 or
# arm64; on x86-64 the i386 build's packages too).
# Safe to run again: apt only adds what is missing. Runs as root, or through sudo.
set -euo pipefail
SUDO=""
if [ "$(id -u)" != 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive

# The default build is the host's own (x86-64, arm64), with the host's development packages. On x86-64
# the i386 build (module images: C modules, Windows-built games) comes too, through multiarch.
host_arch=$(dpkg --print-architecture)
i386=0
if [ "$host_arch" = amd64 ]; then i386=1; fi
if [ $i386 = 1 ] && ! dpkg --print-foreign-architectures | grep -qx i386; then
  $SUDO dpkg --add-architecture i386
fi
$SUDO apt-get update -qq

PKGS=(
  # toolchain; clang's libFuzzer and sanitizers (tools/fuzz.sh)
  build-essential cmake pkg-config make python3 clang-format ccache clang libclang-rt-dev
  # run-time libraries
  libsdl2-dev libfreeimage-dev libfreetype-dev libfontconfig-dev libjpeg62-turbo-dev
  # multiplayer sessions
  libenet-dev
  # audio: mixing, sample and stream decoding, tracker modules, MIDI with a General MIDI SoundFont, CD
  libopenal-dev libsndfile1-dev libxmp-dev libfluidsynth-dev libcdio19 timgm6mb-soundfont
  # movies: FFmpeg's demuxers, decoders, picture conversion and resampling
  libavformat-dev libavcodec-dev libswscale-dev libswresample-dev libavutil-dev
  # tests and benchmarks: host-side unit tests, the SDL_ttf baseline
  libgtest-dev libsdl2-ttf-dev
  # tests and demo: virtual display, a window manager, window driving, screen grabs, fonts (those of
  # Debian desktops: Liberation, DejaVu, and the ghostscript faces that `courier` resolves to there)
  xvfb openbox xfonts-base xdotool x11-apps x11-utils imagemagick
  fonts-liberation fonts-dejavu-core fonts-freefont-ttf fonts-urw-base35
  # audio tests: sox writes the OGG fixtures
  sox libsox-fmt-base
  # movie tests and benchmark: FFmpeg's encoders write the movie fixtures
  ffmpeg
  # tools/valgrind.sh
  valgrind
  # krandle lsp: JSON for the editor protocol; its test drives Neovim's own client
  nlohmann-json3-dev neovim
  # the package test: a clean Debian root to install the package into
  debootstrap
)
# libcdio-dev cannot be installed for two architectures at once. Its headers are the same for every
# architecture, and a build whose architecture lacks it links that architecture's libcdio19 (see
# CMakeLists.txt): the host's gets it, unless a machine set up before the native build was the default
# has the i386 one, which then stays (swapping it would break that machine's i386 build as it stands).
if ! dpkg-query -W -f '${Status}' libcdio-dev:i386 2> /dev/null | grep -q "ok installed"; then
  PKGS+=(libcdio-dev)
fi
if [ $i386 = 1 ]; then
  PKGS+=(
    # the i386 build: the compiler's 32-bit side (gcc-12's own multilib packages: the gcc-multilib
    # metapackages cannot be installed beside Debian's cross compilers), the same libraries' i386
    # development files
    g++-12-multilib gcc-12-multilib
    libsdl2-dev:i386 libfreeimage-dev:i386 libfreetype-dev:i386 libfontconfig-dev:i386
    libjpeg62-turbo-dev:i386 libenet-dev:i386 libopenal-dev:i386 libsndfile1-dev:i386 libxmp-dev:i386
    libfluidsynth-dev:i386 libcdio19:i386 libavformat-dev:i386 libavcodec-dev:i386 libswscale-dev:i386
    libswresample-dev:i386 libavutil-dev:i386 libgtest-dev:i386 libsdl2-ttf-dev:i386
    # tests: Windows game executables made from the suite's own modules (windres and ld only)
    binutils-mingw-w64-i686
    # tools/valgrind.sh --i386: memcheck needs the i386 C library's symbols
    libc6-dbg:i386
  )
fi
# (Other architectures' cross toolchains, for builds of this tree for them, join here.)
$SUDO apt-get install -y -qq --no-install-recommends "${PKGS[@]}"
# The editor grammar's test runs a TextMate tokenizer on Node.js (its npm packages come with `npm ci`
# in the test); Debian's Node.js and npm only where no Node.js with npm is installed already.
if ! command -v npm > /dev/null; then
  $SUDO apt-get install -y -qq --no-install-recommends nodejs npm
fi

if [ $i386 = 0 ]; then exit 0; fi
# Some x86-64 kernels cannot execute i386 programs ("Exec format error"). Only there, run them under
# Debian's qemu-user, registered with binfmt_misc as the interpreter of i386 ELF files: everything
# still works, only slower (benchmark figures are then meaningless).
probe_dir=$(mktemp -d)
trap 'rm -rf "$probe_dir"' EXIT
printf 'int main(void) { return 0; }\n' > "$probe_dir/probe.c"
gcc -m32 "$probe_dir/probe.c" -o "$probe_dir/probe"
if ! "$probe_dir/probe" 2> /dev/null; then
  echo "setup: this kernel cannot run i386 programs; registering qemu-user for them (slower)." >&2
  $SUDO apt-get install -y -qq --no-install-recommends qemu-user-static
  binfmt=/proc/sys/fs/binfmt_misc
  if [ ! -e "$binfmt/register" ]; then
    $SUDO mount -t binfmt_misc binfmt_misc "$binfmt"
  fi
  if [ ! -e "$binfmt/krandle-i386" ] && [ ! -e "$binfmt/qemu-i386" ]; then
    # i386 ELF executables and shared objects (type 2 or 3, machine 3); F: the interpreter is opened
    # now, so it works inside chroots and namespaces too.
    magic='\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00'
    mask='\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff'
    echo ":krandle-i386:M::$magic:$mask:/usr/bin/qemu-i386-static:F" | $SUDO tee "$binfmt/register" > /dev/null
  fi
  if ! "$probe_dir/probe"; then
    echo "setup: i386 programs still cannot run here, even under qemu-user." >&2
    exit 1
  fi
fi
