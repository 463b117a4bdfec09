#!/usr/bin/env python3
"""Writes the movie fixtures into a directory, made by FFmpeg's own encoders (never downloaded).

count.<ext>: 30 frames of 160 x 120 at 25 fps with a 440 Hz tone as long as the pictures. Each frame
shows its number in five cells across the top half (white is a 1, the leftmost cell the highest bit);
the bottom half is red on the left and blue on the right, so stretching can be checked.
Damaged and wrong files beside them: a cut-short AVI, an MP4 of its first 2000 bytes, an MKV with bytes
overwritten in the middle, random bytes named .avi, an empty .avi, an AVI whose headers declare a
30000 x 30000 picture, a Matroska file of a few bytes whose VP9 picture declares 3024 x 57344 (found by
fuzzing: opening it allocated and cleared half a gigabyte), a PNG, a BMP and a text file.
"""
import os, random, struct, subprocess, sys

W, H, FRAMES, RATE = 160, 120, 30, 25

FORMATS = {
    "avi": ["-c:v", "mpeg4", "-q:v", "2", "-c:a", "libmp3lame"],
    "mp4": ["-c:v", "libx264", "-preset", "ultrafast", "-qp", "10", "-pix_fmt", "yuv420p", "-c:a", "aac"],
    "mkv": ["-c:v", "libvpx-vp9", "-b:v", "0", "-crf", "20", "-deadline", "realtime", "-c:a", "libopus"],
    "ogv": ["-c:v", "libtheora", "-q:v", "9", "-c:a", "libvorbis"],
    "webm": ["-c:v", "libvpx", "-b:v", "1M", "-deadline", "realtime", "-c:a", "libvorbis"],
    "mpg": ["-c:v", "mpeg1video", "-q:v", "2", "-c:a", "mp2"],
}


# 231 bytes: a Matroska header and one damaged VP9 key frame of 3024 x 57344 (gbrp).
TALL_MKV = bytes.fromhex(
    "1a45dfa3a34286810142f7810142f2810442f381084282886d6174726f736b6142878104428581021853806701000000"
    "0080028f114d9b74c0bf8400001654ae6bd6bf84c3901b3fae0100000000000047d7810173c588b188a4ca796afb1e9c"
    "810026b59c83756e648881008685565f56503983810123e383206c69627670782d767039673030303030303000001f43"
    "b6754094bf845f771d26e78100a3c781000080a2498342e0bcfdfffffd8ffe820038241c181e0000802fb18340ebda00"
    "0078b34c85fb60dd929c00486000036000007743fcdb801c53bb6b97bf5dcce0842c01d9f08109")


def frame(n):
    rows = []
    cell = W // 5
    top = bytearray()
    for x in range(W):
        bit = (n >> (4 - x // cell)) & 1
        top += b"\xff\xff\xff" if bit else b"\x00\x00\x00"
    bottom = b"\xff\x00\x00" * (W // 2) + b"\x00\x00\xff" * (W // 2)
    return bytes(top) * (H // 2) + bottom * (H // 2)


def encode(out, args):
    seconds = FRAMES / RATE
    cmd = ["ffmpeg", "-nostdin", "-loglevel", "error", "-y",
           "-f", "rawvideo", "-pix_fmt", "rgb24", "-s", "%dx%d" % (W, H), "-r", str(RATE), "-i", "-",
           "-f", "lavfi", "-i", "sine=frequency=440:sample_rate=44100:duration=%g" % seconds,
           "-ac", "2"] + args + ["-shortest", out]
    raw = b"".join(frame(n) for n in range(FRAMES))
    subprocess.run(cmd, input=raw, check=True)


def main(work):
    os.makedirs(work, exist_ok=True)
    for ext, args in FORMATS.items():
        path = os.path.join(work, "count." + ext)
        if not os.path.exists(path):
            encode(path, args)
    rnd = random.Random(15)
    with open(os.path.join(work, "count.avi"), "rb") as f:
        avi = f.read()
    with open(os.path.join(work, "count.mp4"), "rb") as f:
        mp4 = f.read()
    with open(os.path.join(work, "count.mkv"), "rb") as f:
        mkv = bytearray(f.read())
    for i in range(len(mkv) // 3, len(mkv) // 3 + 64):
        mkv[i * 7 % len(mkv) if i % 2 else i] = rnd.randrange(256)
    huge = bytearray(avi)
    avih = huge.find(b"avih")
    struct.pack_into("<II", huge, avih + 8 + 32, 30000, 30000)
    strf = huge.find(b"strf")
    struct.pack_into("<ii", huge, strf + 8 + 4, 30000, 30000)
    files = {
        "truncated.avi": avi[: len(avi) * 2 // 5],
        "header_only.mp4": mp4[:2000],
        "corrupt.mkv": bytes(mkv),
        "garbage.avi": bytes(rnd.randrange(256) for _ in range(20000)),
        "empty.avi": b"",
        "huge.avi": bytes(huge),
        "tall.mkv": TALL_MKV,
        "text.txt": b"This is a text, not a movie.\n" * 40,
    }
    for name, data in files.items():
        with open(os.path.join(work, name), "wb") as f:
            f.write(data)
    for pic in ("picture.png", "picture.bmp"):
        path = os.path.join(work, pic)
        if not os.path.exists(path):
            subprocess.run(["ffmpeg", "-nostdin", "-loglevel", "error", "-y", "-f", "rawvideo", "-pix_fmt", "rgb24",
                            "-s", "%dx%d" % (W, H), "-i", "-", "-frames:v", "1", path],
                           input=frame(5), check=True)


if __name__ == "__main__":
    main(sys.argv[1])
