#!/usr/bin/env python3
"""Draws the demo's sprites and writes them as 24-bit BMP pictures (black is the mask colour).

Usage: make_sprites.py OUTDIR
"""
import math, os, struct, sys


def write_bmp(path, w, h, pixel):
    row = (w * 3 + 3) & ~3
    data = bytearray()
    for y in range(h - 1, -1, -1):  # bottom-up rows
        line = bytearray()
        for x in range(w):
            r, g, b = pixel(x, y)
            line += bytes((b, g, r))
        line += b"\0" * (row - w * 3)
        data += line
    header = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    with open(path, "wb") as f:
        f.write(header + info + data)


def ship(x, y):
    # A 32x32 arrow-shaped ship pointing up, with a lighter cockpit.
    cx = 15.5
    if y < 4 or y > 29:
        return (0, 0, 0)
    half = (y - 4) * 0.55
    if abs(x - cx) > half:
        return (0, 0, 0)
    if y > 24 and abs(x - cx) < 3:
        return (255, 140, 0)  # exhaust
    if (x - cx) ** 2 + (y - 14) ** 2 < 9:
        return (160, 220, 255)
    return (60, 120, 230)


def star(x, y):
    # A 16x16 five-pointed star.
    dx, dy = x - 7.5, y - 7.5
    r = math.hypot(dx, dy)
    a = math.atan2(dy, dx)
    limit = 4 + 3.8 * (0.5 + 0.5 * math.cos(5 * a + math.pi / 2))
    return (255, 230, 40) if r <= limit else (0, 0, 0)


def rock(x, y):
    # A 24x24 lumpy grey rock.
    dx, dy = x - 11.5, y - 11.5
    r = math.hypot(dx, dy)
    a = math.atan2(dy, dx)
    limit = 9 + 1.8 * math.sin(3 * a) + 1.2 * math.cos(7 * a)
    if r > limit:
        return (0, 0, 0)
    shade = 110 + int(40 * math.sin(x * 0.9) * math.cos(y * 0.7))
    return (shade, shade - 10, shade - 20)


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    write_bmp(os.path.join(out, "ship.bmp"), 32, 32, ship)
    write_bmp(os.path.join(out, "star.bmp"), 16, 16, star)
    write_bmp(os.path.join(out, "rock.bmp"), 24, 24, rock)


if __name__ == "__main__":
    main()
