#!/usr/bin/env bash
# Installs everything the build, the tests, the benchmarks and the demo need on Debian 12 x86-64.
# Safe to run again: apt only adds what is missing. Runs as root, or through sudo.
set -euo pipefail
SUDO=""
if [ "$(id -u)" != 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive

if ! dpkg --print-foreign-architectures | grep -qx i386; then
  $SUDO dpkg --add-architecture i386
fi
$SUDO apt-get update -qq

PKGS=(
  # toolchain
  build-essential g++-multilib gcc-multilib cmake pkg-config make python3 clang-format
  # run-time libraries, i386 development files
  libsdl2-dev:i386 libfreeimage-dev:i386 libfreetype-dev:i386 libfontconfig-dev:i386
  # tests and benchmarks: host-side unit tests, the SDL_ttf baseline
  libgtest-dev:i386 libsdl2-ttf-dev:i386
  # tests and demo: virtual display, window driving, screen grabs, fonts
  xvfb xfonts-base xdotool x11-apps x11-utils imagemagick
  fonts-liberation fonts-dejavu-core fonts-freefont-ttf
)
$SUDO apt-get install -y -qq --no-install-recommends "${PKGS[@]}"
