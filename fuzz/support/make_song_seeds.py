#!/usr/bin/env python3
"""Writes tiny songs as seeds of the tracker and midi targets: TRACKER_DIR gets the test suite's
ProTracker module (tests/audio/make_fixtures.py) and an XM, an S3M and an IT module of one short pattern
over one looped sine cycle; MIDI_DIR gets the suite's MIDI file and a format-1 file of two tracks with
a tempo change, a drum track, controllers, a pitch bend and a SysEx message.

Usage: make_song_seeds.py TRACKER_DIR MIDI_DIR
"""
import math, os, struct, sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "tests", "audio"))
import make_fixtures  # noqa: E402

CYCLE = [int(100 * math.sin(2 * math.pi * i / 32)) for i in range(32)]  # signed 8-bit


def xm():
    channels, rows = 2, 8
    head = b"Extended Module: " + b"fuzz".ljust(20, b"\0") + b"\x1a" + b"krandle".ljust(20, b"\0")
    head += struct.pack("<HIHHHHHHHH", 0x0104, 276, 1, 0, channels, 1, 1, 1, 6, 125) + bytes(256)
    cells = b""
    for row in range(rows):
        cells += bytes([49, 1, 0x40, 0, 0]) if row % 4 == 0 else b"\x80"  # C-4, instrument 1
        cells += bytes([0x80 | 0x08 | 0x10, 0x0A, 0x02]) if row == 2 else b"\x80"  # volume slide
    pattern = struct.pack("<IBHH", 9, 0, rows, len(cells)) + cells
    deltas, last = bytearray(), 0
    for v in CYCLE:
        deltas.append((v - last) & 0xFF)
        last = v
    inst = struct.pack("<I22sBH", 263, b"sine", 0, 1) + struct.pack("<I", 40) + bytes(96)
    inst += bytes(96) + bytes(14) + struct.pack("<HH", 256, 0) + bytes(20)
    sample = struct.pack("<IIIBbBBbB22s", len(CYCLE), 0, len(CYCLE), 64, 0, 1, 128, 0, 0, b"sine")
    return head + pattern + inst + sample + bytes(deltas)


def s3m():
    ordnum, insnum, patnum = 2, 1, 1
    chans = bytes([0, 8]) + bytes([255] * 30)
    head = b"fuzz".ljust(28, b"\0") + bytes([0x1A, 16, 0, 0])
    head += struct.pack("<HHHHHH", ordnum, insnum, patnum, 0, 0x1320, 2) + b"SCRM"
    head += bytes([64, 6, 125, 0xB0, 0, 0]) + bytes(8) + struct.pack("<H", 0) + chans
    orders = bytes([0, 255])
    # Offsets in 16-byte paragraphs: header and pointers, then the instrument, the pattern, the sample.
    table_end = len(head) + ordnum + 2 * insnum + 2 * patnum
    ins_at = (table_end + 15) // 16
    pat_at = ins_at + 5  # the instrument is 80 bytes
    rows = b""
    for row in range(64):
        if row % 16 == 0:
            rows += bytes([0 | 32 | 64, 0x40, 1, 48])  # C-4, instrument 1, volume 48
        if row == 8:
            rows += bytes([1 | 128, 4, 0x21])  # channel 2: vibrato
        rows += b"\0"
    pattern = struct.pack("<H", len(rows) + 2) + rows
    smp_at = pat_at + (len(pattern) + 15) // 16
    data = bytes((v + 128) & 0xFF for v in CYCLE)  # unsigned samples
    ins = bytes([1]) + b"sine.raw".ljust(12, b"\0") + bytes([smp_at >> 16]) + struct.pack("<H", smp_at & 0xFFFF)
    ins += struct.pack("<IIIBBBBI", len(data), 0, len(data), 64, 0, 0, 1, 8363) + bytes(12)
    ins += b"sine".ljust(28, b"\0") + b"SCRS"
    out = bytearray(head + orders + struct.pack("<H", ins_at) + struct.pack("<H", pat_at))
    out += bytes(ins_at * 16 - len(out)) + ins
    out += bytes(pat_at * 16 - len(out)) + pattern
    out += bytes(smp_at * 16 - len(out)) + data
    return bytes(out)


def it():
    ordnum, insnum, smpnum, patnum = 2, 0, 1, 1
    head = b"IMPM" + b"fuzz".ljust(26, b"\0") + struct.pack("<HHHHHHHHH", 0x1004, ordnum, insnum, smpnum, patnum,
                                                            0x0214, 0x0214, 1 | 8, 0)
    head += bytes([128, 48, 6, 125, 128, 0]) + struct.pack("<HII", 0, 0, 0)
    head += bytes([32, 32] + [0xA0] * 62) + bytes([64] * 64)
    orders = bytes([0, 255])
    smp_at = len(head) + ordnum + 4 * (insnum + smpnum + patnum)
    pat_at = smp_at + 80
    rows = b""
    for row in range(16):
        if row % 8 == 0:
            rows += bytes([0x81, 1 | 2 | 4, 60, 1, 48])  # channel 1: C-5, sample 1, volume 48
        if row == 4:
            rows += bytes([0x82, 8, 8, 0x44])  # channel 2: vibrato
        rows += b"\0"
    pattern = struct.pack("<HH4x", len(rows), 16) + rows
    data_at = pat_at + len(pattern)
    data = bytes(v & 0xFF for v in CYCLE)  # signed 8-bit
    smp = b"IMPS" + b"sine.raw".ljust(12, b"\0") + bytes([0, 64, 1 | 0x10, 64]) + b"sine".ljust(26, b"\0")
    smp += bytes([1, 32]) + struct.pack("<IIIIIII", len(data), 0, len(data), 8363, 0, 0, data_at) + bytes(4)
    return head + orders + struct.pack("<II", smp_at, pat_at) + smp + pattern + data


var = make_fixtures.var


def midi_two_tracks():
    tempo = var(0) + b"\xff\x51\x03" + struct.pack(">I", 400000)[1:] + var(0) + b"\xff\x58\x04\x04\x02\x18\x08"
    tempo += var(0) + b"\xf0\x05\x7e\x7f\x09\x01\xf7" + var(48) + b"\xff\x51\x03\x07\xa1\x20" + var(0) + b"\xff\x2f\x00"
    notes = var(0) + bytes([0xC1, 5]) + var(0) + bytes([0xB1, 7, 100]) + var(0) + bytes([0xB1, 10, 20])
    notes += var(0) + bytes([0x91, 64, 90]) + var(24) + bytes([0xE1, 0, 80]) + var(24) + bytes([0x81, 64, 0])
    notes += var(0) + bytes([0x99, 36, 100]) + var(12) + bytes([0x89, 36, 0])  # drums on channel 10
    notes += var(0) + bytes([0x91, 67, 80]) + var(48) + bytes([67, 0])  # running status
    notes += var(0) + b"\xff\x2f\x00"
    track = lambda events: b"MTrk" + struct.pack(">I", len(events)) + events
    return b"MThd" + struct.pack(">IHHH", 6, 1, 2, 48) + track(tempo) + track(notes)


def main():
    tracker, midi = sys.argv[1], sys.argv[2]
    os.makedirs(tracker, exist_ok=True)
    os.makedirs(midi, exist_ok=True)
    make_fixtures.write_mod(os.path.join(tracker, "song.mod"))
    make_fixtures.write_midi(os.path.join(midi, "song.mid"))
    for name, data in (("song.xm", xm()), ("song.s3m", s3m()), ("song.it", it())):
        with open(os.path.join(tracker, name), "wb") as f:
            f.write(data)
    with open(os.path.join(midi, "two_tracks.mid"), "wb") as f:
        f.write(midi_two_tracks())


if __name__ == "__main__":
    main()
