#!/usr/bin/env python3
"""Writes the sound files that the audio tests, benchmarks and demo play, into a directory:

  sine440.wav      1 s, 440 Hz, 16-bit mono, 44 100 Hz, amplitude 0.5
  short.wav        0.15 s of the same
  stereo.wav       0.5 s, 16-bit stereo: 440 Hz left, 660 Hz right
  music.ogg        2 s, 330 Hz mono, Ogg/Vorbis (through sox)
  song.mod         a four-channel tracker module: a looped sine sample and a few notes
  song.mid         a Standard MIDI file: a few piano notes
  snd/Blip.wav     short.wav again, for names written with backslashes and another case
  cut.wav, cut.ogg, cut.mod, cut.mid   the same files cut short
  unreadable.mid   whole chunks, but the first event has no status byte
  noise.wav, noise.ogg, noise.mid      bytes that are no sound at all, under sound names
  unsized.flac     0.5 s of 440 Hz as FLAC whose header leaves the length unknown (total samples 0)
  stub.flac        46 bytes: a FLAC header of unknown length and no audio after it
  float32.wav, float64.wav, float32.aifc, float64.aifc
                   sine440.wav again as 32- and 64-bit floating-point samples (amplitude 0.5)
  oversized.wav    sine440.wav whose RIFF size counts 8 bytes more than the file holds
  cut.mp3          an MP3 of 1 s of 440 Hz (through ffmpeg) cut short after 0.6 of its bytes
  cutsamples.mod   song.mod cut inside its sample data
  runningmeta.mid  song.mid whose notes keep their running status across a text event

Usage: make_fixtures.py DIR [--only NAME...]
"""
import math, os, random, shutil, struct, subprocess, sys, wave

RATE = 44100


def sine(freq, seconds, amplitude=0.5, rate=RATE):
    n = int(seconds * rate)
    return [int(amplitude * 32767 * math.sin(2 * math.pi * freq * i / rate)) for i in range(n)]


def write_wav(path, channels, rate=RATE):
    """channels: one list of samples per channel, all of one length."""
    with wave.open(path, "wb") as w:
        w.setnchannels(len(channels))
        w.setsampwidth(2)
        w.setframerate(rate)
        frames = bytearray()
        for values in zip(*channels):
            for v in values:
                frames += struct.pack("<h", v)
        w.writeframes(bytes(frames))


def write_float_wav(path, samples, bits):
    """A WAV of IEEE floating-point samples (format tag 3), with the fact chunk such files carry."""
    code = "<f" if bits == 32 else "<d"
    data = b"".join(struct.pack(code, v / 32767) for v in samples)
    fmt = struct.pack("<HHIIHHH", 3, 1, RATE, RATE * bits // 8, bits // 8, bits, 0)
    fact = struct.pack("<I", len(samples))
    body = b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt + b"fact" + struct.pack("<I", 4) + fact
    body += b"data" + struct.pack("<I", len(data)) + data
    with open(path, "wb") as f:
        f.write(b"RIFF" + struct.pack("<I", len(body)) + body)


def extended80(value):
    """An integer as the 80-bit IEEE extended number that AIFF's COMM chunk gives its rate in."""
    exponent = value.bit_length() - 1
    return struct.pack(">HQ", 16383 + exponent, value << (63 - exponent))


def write_float_aifc(path, samples, bits):
    """An AIFF-C of big-endian floating-point samples ("fl32" or "fl64")."""
    code, kind = (">f", b"fl32") if bits == 32 else (">d", b"fl64")
    data = b"".join(struct.pack(code, v / 32767) for v in samples)
    name = b"\x0aIEEE float\x00"  # a Pascal string, padded to an even length
    comm = struct.pack(">hIh", 1, len(samples), bits) + extended80(RATE) + kind + name
    ssnd = struct.pack(">II", 0, 0) + data
    body = b"AIFC" + b"FVER" + struct.pack(">II", 4, 0xA2805140)
    body += b"COMM" + struct.pack(">I", len(comm)) + comm + b"SSND" + struct.pack(">I", len(ssnd)) + ssnd
    with open(path, "wb") as f:
        f.write(b"FORM" + struct.pack(">I", len(body)) + body)


def write_mod(path):
    """A four-channel ProTracker module: sample 1 is one looped cycle of a sine (32 bytes), the only
    pattern plays a note on channel 1 every 16 rows."""
    title = b"krandle test".ljust(20, b"\0")
    cycle = bytes((int(100 * math.sin(2 * math.pi * i / 32)) & 0xFF) for i in range(32))
    samples = struct.pack(">22sHBBHH", b"sine".ljust(22, b"\0"), len(cycle) // 2, 0, 64, 0, len(cycle) // 2)
    samples += b"".join(struct.pack(">22sHBBHH", b"\0" * 22, 0, 0, 0, 0, 1) for _ in range(30))
    orders = bytes([1, 127]) + bytes(128)
    pattern = bytearray()
    periods = [428, 381, 339, 320]
    for row in range(64):
        for ch in range(4):
            if ch == 0 and row % 16 == 0:
                p = periods[(row // 16) % 4]
                pattern += bytes([(1 & 0xF0) | (p >> 8), p & 0xFF, (1 & 0x0F) << 4, 0])
            else:
                pattern += bytes(4)
    with open(path, "wb") as f:
        f.write(title + samples + orders + b"M.K." + bytes(pattern) + cycle)


def var(n):
    """A MIDI variable-length number."""
    out = [n & 0x7F]
    n >>= 7
    while n:
        out.insert(0, (n & 0x7F) | 0x80)
        n >>= 7
    return bytes(out)


def write_midi_track(path, events):
    """A format-0 Standard MIDI file of one track, 96 ticks a quarter."""
    with open(path, "wb") as f:
        f.write(b"MThd" + struct.pack(">IHHH", 6, 0, 1, 96) + b"MTrk" + struct.pack(">I", len(events)) + events)


def write_midi(path):
    """Format 0, one track, 96 ticks a quarter: piano, four notes of a quarter each."""
    events = var(0) + bytes([0xC0, 0])
    for note in (60, 64, 67, 72):
        events += var(0) + bytes([0x90, note, 100]) + var(96) + bytes([0x80, note, 64])
    events += var(0) + bytes([0xFF, 0x2F, 0])
    write_midi_track(path, events)


def write_running_meta_midi(path):
    """song.mid's notes as some sequencers write them: one note-on status, then running status for every
    later note-on and note-off (velocity 0), across the text (meta) event that each note carries. The
    first note waits eight quarters (4 s): the test that opens it stops it before anything sounds, so that
    its rendered mix holds only what it measures however slowly the machine runs."""
    text = var(0) + bytes([0xFF, 0x01, 1]) + b"x"
    events = var(0) + bytes([0xC0, 0]) + var(8 * 96) + bytes([0x90, 60, 100])
    for prev, note in ((60, 64), (64, 67), (67, 72)):
        events += text + var(96) + bytes([prev, 0]) + var(0) + bytes([note, 100])
    events += text + var(96) + bytes([72, 0]) + var(0) + bytes([0xFF, 0x2F, 0])
    write_midi_track(path, events)


def write_unreadable_midi(path):
    events = bytes([0, 0x40, 0x40, 0, 0xFF, 0x2F, 0])
    write_midi_track(path, events)


def cut(src, dst, fraction=0.6):
    with open(src, "rb") as f:
        data = f.read()
    with open(dst, "wb") as f:
        f.write(data[: int(len(data) * fraction)])


def noise(path, size=4000, head=b""):
    rnd = random.Random(path)
    with open(path, "wb") as f:
        f.write(head + bytes(rnd.randrange(256) for _ in range(size)))


def write_unsized_flac(path, j):
    """A FLAC as a streaming encoder writes it: STREAMINFO's 36-bit total sample count is 0 (unknown)."""
    write_wav(j("unsized_src.wav"), [sine(440, 0.5)])
    subprocess.run(["sox", j("unsized_src.wav"), path], check=True)
    os.remove(j("unsized_src.wav"))
    with open(path, "r+b") as f:
        data = bytearray(f.read())
        assert data[:4] == b"fLaC" and data[4] & 0x7F == 0  # the first block is STREAMINFO
        word = int.from_bytes(data[18:26], "big") & ~((1 << 36) - 1)
        data[18:26] = word.to_bytes(8, "big")
        f.seek(0)
        f.write(data)


def main():
    out = sys.argv[1]
    os.makedirs(os.path.join(out, "snd"), exist_ok=True)
    j = lambda name: os.path.join(out, name)
    write_wav(j("sine440.wav"), [sine(440, 1.0)])
    write_wav(j("short.wav"), [sine(440, 0.15)])
    write_wav(j("stereo.wav"), [sine(440, 0.5), sine(660, 0.5)])
    shutil.copy(j("short.wav"), j("snd/Blip.wav"))
    write_wav(j("music_src.wav"), [sine(330, 2.0)])
    subprocess.run(["sox", j("music_src.wav"), j("music.ogg")], check=True)
    os.remove(j("music_src.wav"))
    write_mod(j("song.mod"))
    write_midi(j("song.mid"))
    write_unreadable_midi(j("unreadable.mid"))
    cut(j("sine440.wav"), j("cut.wav"))
    cut(j("music.ogg"), j("cut.ogg"))
    cut(j("song.mod"), j("cut.mod"), 0.5)
    cut(j("song.mid"), j("cut.mid"), 0.8)
    noise(j("noise.wav"), head=b"RIFF\x10\x00\x00\x00WAVEfmt ")
    noise(j("noise.ogg"), head=b"OggS")
    noise(j("noise.mid"), head=b"MThd")
    write_unsized_flac(j("unsized.flac"), j)
    tone = sine(440, 1.0)
    for bits in (32, 64):
        write_float_wav(j("float%d.wav" % bits), tone, bits)
        write_float_aifc(j("float%d.aifc" % bits), tone, bits)
    with open(j("sine440.wav"), "rb") as f:
        data = bytearray(f.read())
    data[4:8] = struct.pack("<I", len(data))  # counts the 8 bytes of the RIFF header itself
    with open(j("oversized.wav"), "wb") as f:
        f.write(data)
    subprocess.run(["ffmpeg", "-v", "error", "-y", "-i", j("sine440.wav"), "-c:a", "libmp3lame", "-b:a", "64k",
                    j("whole.mp3")], check=True)
    cut(j("whole.mp3"), j("cut.mp3"))
    os.remove(j("whole.mp3"))
    cut(j("song.mod"), j("cutsamples.mod"), 0.99)
    write_running_meta_midi(j("runningmeta.mid"))
    with open(j("stub.flac"), "wb") as f:
        f.write(bytes.fromhex("664c614300000022100010000000b60000b60100f4f000000000"
                              "f96ee30861530000000013000021854f2c0234"))


if __name__ == "__main__":
    main()
