#!/usr/bin/env python3
"""Writes tiny sound files as seeds of the sound target into DIR. Each seed starts with the byte that
picks the file's extension and the way it is read (whole, or streamed: bit 3) in
fuzz/targets/sound_fuzz.cpp; the rest is the file. Every file is written once for each way. sox, where
present, adds Ogg/Vorbis and FLAC.

Usage: make_sound_seeds.py DIR
"""
import math, os, struct, subprocess, sys, tempfile

EXT = {".wav": 0, ".ogg": 1, ".raw": 2, ".mp3": 3, ".flac": 4, ".aiff": 5, ".au": 6}


def samples(n=64, amplitude=8000):
    return [int(amplitude * math.sin(2 * math.pi * i / 16)) for i in range(n)]


def wav(fmt, channels, rate, bits, data, extra=b""):
    block = channels * bits // 8
    fmt_chunk = struct.pack("<HHIIHH", fmt, channels, rate, rate * block, block, bits) + extra
    body = b"WAVE" + b"fmt " + struct.pack("<I", len(fmt_chunk)) + fmt_chunk
    body += b"data" + struct.pack("<I", len(data)) + data
    return b"RIFF" + struct.pack("<I", len(body)) + body


def aiff(channels, rate, data_be16):
    frames = len(data_be16) // (2 * channels)
    # 80-bit extended rate
    exponent, mantissa = 16383 + 15, rate << 48
    while mantissa & (1 << 63) == 0:
        mantissa <<= 1
        exponent -= 1
    comm = struct.pack(">hIh", channels, frames, 16) + struct.pack(">HQ", exponent, mantissa)
    ssnd = struct.pack(">II", 0, 0) + data_be16
    body = b"AIFF" + b"COMM" + struct.pack(">I", len(comm)) + comm + b"SSND" + struct.pack(">I", len(ssnd)) + ssnd
    return b"FORM" + struct.pack(">I", len(body)) + body


def au(data_be16, rate=8000):
    return struct.pack(">4sIIIII", b".snd", 24, len(data_be16), 3, rate, 1) + data_be16


def write_seed(out, name, data):
    ext = EXT[os.path.splitext(name)[1]]
    for way, prefix in ((0, ""), (8, "stream_")):
        with open(os.path.join(out, prefix + name), "wb") as f:
            f.write(bytes([ext | way]) + data)


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    s = samples()
    le16 = b"".join(struct.pack("<h", v) for v in s)
    be16 = b"".join(struct.pack(">h", v) for v in s)
    seeds = {
        "pcm16.wav": wav(1, 1, 44100, 16, le16),
        "pcm8_stereo.wav": wav(1, 2, 22050, 8, bytes((v >> 8) + 128 & 0xFF for v in s)),
        "float.wav": wav(3, 1, 8000, 32, b"".join(struct.pack("<f", v / 32768) for v in s[:32])),
        "pcm16.aiff": aiff(1, 11025, be16),
        "pcm16.au": au(be16),
        "noise.raw": bytes((i * 37) & 0xFF for i in range(64)),
    }
    for name, data in seeds.items():
        write_seed(out, name, data)
    # Compressed formats through sox, from the 16-bit WAV.
    with tempfile.TemporaryDirectory() as tmp:
        src = os.path.join(tmp, "in.wav")
        with open(src, "wb") as f:
            f.write(wav(1, 1, 8000, 16, le16 * 4))
        for ext in (".ogg", ".flac"):
            dst = os.path.join(tmp, "out" + ext)
            try:
                subprocess.run(["sox", src, dst], check=True, capture_output=True)
            except (OSError, subprocess.CalledProcessError):
                continue
            with open(dst, "rb") as f:
                write_seed(out, "sox" + ext, f.read())


main()
