#!/usr/bin/env python3
"""Plays the bound demo headless in a scratch copy of its folder and checks the frame it saved: a
640 x 480 24-bit BMP that shows the score text, the ship, stars and the starfield (not one flat colour).

usage: demo_check.py GAME [ARGS...] SPRITES_DIR (GAME ARGS... headless is the command that plays it)"""
import os, shutil, struct, subprocess, sys, tempfile


def frame_problem(frame):
    """None when `frame` is the demo's last frame as described above, else what is wrong."""
    if not os.path.exists(frame):
        return "no frame saved"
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
        return "%dx%d at %d bits with %d colours" % (width, height, bits, len(colours))
    return None


def play(command, sprites):
    """Runs `command` + ["headless"] in a scratch folder holding the sprites; None when it saved a good
    last frame, else what went wrong."""
    work = tempfile.mkdtemp(prefix="krandle-demo-")
    try:
        for name in ("ship.bmp", "star.bmp", "rock.bmp"):
            shutil.copy(os.path.join(sprites, name), work)
        env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
        r = subprocess.run(command + ["headless"], cwd=work, env=env, capture_output=True, timeout=120)
        problem = frame_problem(os.path.join(work, "last-frame.bmp"))
        if r.returncode != 0 or problem:
            return "exit %d, %s, stderr %r" % (r.returncode, problem, r.stderr.decode())
        return None
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    problem = play(sys.argv[1:-1], sys.argv[-1])
    if problem:
        print("FAIL:", problem)
        sys.exit(1)
