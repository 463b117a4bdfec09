#!/usr/bin/env python3
"""Writes tiny movies as seeds of the movie target into DIR: the movie tests' fixtures
(tests/movies/make_fixtures.py, FFmpeg's own encoders from a test pattern), made at 40 x 24 pixels and
three frames, in each of the tests' containers and codecs, and once more without sound. Each seed starts
with the byte that picks the display's pixel format in fuzz/targets/movie_fuzz.cpp; the rest is the file.

Usage: make_movie_seeds.py DIR
"""
import os, sys, tempfile

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "tests", "movies"))
import make_fixtures  # noqa: E402

make_fixtures.W, make_fixtures.H, make_fixtures.FRAMES = 40, 24, 3


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    with tempfile.TemporaryDirectory() as work:
        for n, (ext, args) in enumerate(make_fixtures.FORMATS.items()):
            for sound in (True, False):
                path = os.path.join(work, "tiny." + ext)
                make_fixtures.encode(path, args + (["-ar", "16000", "-ac", "1"] if sound else ["-an"]))
                with open(path, "rb") as f:
                    data = f.read()
                name = "tiny%s.%s" % ("" if sound else "_silent", ext)
                with open(os.path.join(out, name), "wb") as f:
                    f.write(bytes([n & 3]) + data)


if __name__ == "__main__":
    main()
