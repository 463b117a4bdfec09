#!/usr/bin/env python3
"""Plays the bound demo headless in a scratch copy of its folder and checks the frame it saved: a
640 x 480 24-bit BMP that shows the score text, the ship, stars and the starfield (not one flat colour);
and that it made sound: OpenAL Soft writes the mix to a WAV file, which must not be silent."""
import os, shutil, struct, subprocess, sys, tempfile

game, sprites = sys.argv[1], sys.argv[2]
work = tempfile.mkdtemp(prefix="krandle-demo-")
try:
    for name in ("ship.bmp", "star.bmp", "rock.bmp", "catch.wav", "crash.wav", "music.mod"):
        shutil.copy(os.path.join(sprites, name), work)
    mix = os.path.join(work, "mix.wav")
    with open(os.path.join(work, "alsoft.conf"), "w") as f:
        f.write("[general]\nsample-type = int16\n[wave]\nfile = %s\n" % mix)
    env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy", ALSOFT_DRIVERS="wave",
               ALSOFT_CONF=os.path.join(work, "alsoft.conf"))
    r = subprocess.run([game, "headless"], cwd=work, env=env, capture_output=True, timeout=120)
    frame = os.path.join(work, "last-frame.bmp")
    if r.returncode != 0 or not os.path.exists(frame):
        print("FAIL: exit %d, stderr %r" % (r.returncode, r.stderr.decode()))
        sys.exit(1)
    data = open(frame, "rb").read()
    width, height = struct.unpack_from("<ii", data, 18)
    bits = struct.unpack_from("<H", data, 28)[0]
    offset = struct.unpack_from("<I", data, 10)[0]
    colours = set()
    row = (width * 3 + 3) & ~3
    for y in range(0, height, 2):
        line = data[offset + y * row: offset + y * row + width * 3]
        for x in range(0, width * 3, 6):
            colours.add(line[x:x + 3])
    if (width, height, bits) != (640, 480, 24) or len(colours) < 5:
        print("FAIL: %dx%d at %d bits with %d colours" % (width, height, bits, len(colours)))
        sys.exit(1)
    sound = open(mix, "rb").read()[80:] if os.path.exists(mix) else b""
    loudest = max((abs(v) for v in struct.unpack("<%dh" % (len(sound) // 2), sound[: len(sound) // 2 * 2])), default=0)
    if loudest < 1000:
        print("FAIL: the demo made no sound (loudest sample %d)" % loudest)
        sys.exit(1)
finally:
    shutil.rmtree(work, ignore_errors=True)
