#!/usr/bin/env bash
# Builds Krandle and plays the demo, Star Catcher. With a display ($DISPLAY set) it opens a window:
# arrow keys or the left mouse button steer, Escape quits. Without one it plays itself on a virtual
# display for a few seconds and saves its last frame as a BMP picture.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/build_folder.sh
cmake -B build -S . > /dev/null
cmake --build build -j"$(nproc)" --target demo krandle-runtime krandle-tool
cd build/examples/demo
if [ -n "${DISPLAY:-}" ]; then
  exec ../../bin/star-catcher
fi
echo "No display: Star Catcher plays itself on a virtual display; OpenAL Soft writes its sound to a file."
rm -f last-frame.bmp
printf '[wave]\nfile = %s/sound.wav\n' "$(pwd)" > alsoft.conf
ALSOFT_DRIVERS=wave ALSOFT_CONF="$(pwd)/alsoft.conf" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
  ../../bin/star-catcher headless
if [ ! -f last-frame.bmp ]; then
  echo "The demo stopped before its last frame (see the messages above)." >&2
  exit 1
fi
echo "Its last frame is saved in $(pwd)/last-frame.bmp, its sound in $(pwd)/sound.wav"
