#!/usr/bin/env python3
"""Writes Star Catcher's sounds into a directory: catch.wav (a rising chirp), crash.wav (a falling
noise burst) and music.mod (a four-channel tracker module: a bass line and an arpeggio on two looped
waveforms). Usage: make_sounds.py DIR"""
import math, os, random, struct, sys, wave

RATE = 22050


def write_wav(path, samples):
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", max(-32767, min(32767, int(v * 32767)))) for v in samples))


def chirp():
    n, phase, out = int(0.18 * RATE), 0.0, []
    for i in range(n):
        t = i / n
        phase += 2 * math.pi * (700 + 900 * t) / RATE
        out.append(0.5 * math.sin(phase) * (1 - t))
    return out


def crash():
    rnd, n, out, low = random.Random(7), int(0.45 * RATE), [], 0.0
    for i in range(n):
        low += (rnd.uniform(-1, 1) - low) * (0.35 - 0.3 * i / n)  # darker as it fades
        out.append(0.9 * low * (1 - i / n) ** 2)
    return out


def module():
    """Sample 1: a square wave, sample 2: a triangle, each one looped 32-byte cycle."""
    square = bytes((70 if i < 16 else -70) & 0xFF for i in range(32))
    triangle = bytes(int(-100 + 200 * (i if i < 16 else 32 - i) / 16) & 0xFF
                     for i in range(32))
    header = b"Star Catcher".ljust(20, b"\0")
    samples = struct.pack(">22sHBBHH", b"square".ljust(22, b"\0"), 16, 0, 40, 0, 16)
    samples += struct.pack(">22sHBBHH", b"triangle".ljust(22, b"\0"), 16, 0, 48, 0, 16)
    samples += b"".join(struct.pack(">22sHBBHH", b"\0" * 22, 0, 0, 0, 0, 1) for _ in range(29))
    # Amiga periods, octave 2 and 3 (C, D#, F, G, A#).
    bass = [856, 856, 678, 678, 762, 762, 640, 640]
    arp = [428, 339, 285, 254, 214, 254, 285, 339]
    patterns = []
    for p in range(2):
        rows = bytearray()
        for row in range(64):
            cells = [bytes(4)] * 4
            if row % 8 == 0:
                period = bass[(row // 8 + p * 4) % len(bass)]
                cells[0] = bytes([period >> 8, period & 0xFF, 1 << 4, 0])
            if row % 2 == 0:
                period = arp[(row // 2 + p) % len(arp)]
                cells[1] = bytes([period >> 8, period & 0xFF, 2 << 4, 0])
            rows += b"".join(cells)
        patterns.append(bytes(rows))
    orders = bytes([4, 127]) + bytes([0, 1, 0, 1]) + bytes(124)
    return header + samples + orders + b"M.K." + b"".join(patterns) + square + triangle


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    write_wav(os.path.join(out, "catch.wav"), chirp())
    write_wav(os.path.join(out, "crash.wav"), crash())
    with open(os.path.join(out, "music.mod"), "wb") as f:
        f.write(module())


if __name__ == "__main__":
    main()
