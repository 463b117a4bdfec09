#!/usr/bin/env python3
"""Plays the bound demo headless in a scratch copy of its folder and checks the frame it saved: a
640 x 480 24-bit BMP that shows the score text, the ship, stars and the starfield (not one flat colour);
and, run as a script, that it made sound: OpenAL Soft writes the mix to a WAV file, which must not be
silent.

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


def sound_problem(mix):
    """None when the WAV file `mix` holds audible sound, else what is wrong."""
    sound = open(mix, "rb").read()[80:] if os.path.exists(mix) else b""
    samples = struct.unpack("<%dh" % (len(sound) // 2), sound[: len(sound) // 2 * 2])
    loudest = max((abs(v) for v in samples), default=0)
    return None if loudest >= 1000 else "the demo made no sound (loudest sample %d)" % loudest


def play(command, sprites, want_sound=False):
    """Runs `command` + ["headless"] in a scratch folder holding the sprites (and sounds, where there
    are any); None when it saved a good last frame (and made sound, if wanted), else what went wrong."""
    work = tempfile.mkdtemp(prefix="krandle-demo-")
    try:
        for name in ("ship.bmp", "star.bmp", "rock.bmp", "catch.wav", "crash.wav", "music.mod"):
            if os.path.exists(os.path.join(sprites, name)):
                shutil.copy(os.path.join(sprites, name), work)
        mix = os.path.join(work, "mix.wav")
        with open(os.path.join(work, "alsoft.conf"), "w") as f:
            f.write("[general]\nsample-type = int16\n[wave]\nfile = %s\n" % mix)
        env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy", ALSOFT_DRIVERS="wave",
                   ALSOFT_CONF=os.path.join(work, "alsoft.conf"))
        r = subprocess.run(command + ["headless"], cwd=work, env=env, capture_output=True, timeout=120)
        problem = frame_problem(os.path.join(work, "last-frame.bmp"))
        if not problem and want_sound:
            problem = sound_problem(mix)
        if r.returncode != 0 or problem:
            return "exit %d, %s, stderr %r" % (r.returncode, problem, r.stderr.decode())
        return None
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    problem = play(sys.argv[1:-1], sys.argv[-1], want_sound=True)
    if problem:
        print("FAIL:", problem)
        sys.exit(1)
