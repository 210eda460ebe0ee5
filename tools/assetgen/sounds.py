"""Short tones and music loops synthesised with the standard library and encoded by lame."""

import math
import os
import struct
import subprocess
import tempfile
import wave
import zlib

RATE = 22050
SCALE = [0, 2, 4, 7, 9, 12, 14, 16]  # major pentatonic steps over two octaves


def note(freq, seconds, volume=0.4, decay=6.0):
    n = int(RATE * seconds)
    out = []
    for i in range(n):
        t = i / RATE
        env = math.exp(-decay * t) * min(1.0, i / (RATE * 0.005))
        v = math.sin(2 * math.pi * freq * t) + 0.3 * math.sin(4 * math.pi * freq * t)
        out.append(volume * env * v / 1.3)
    return out


def mixdown(tracks, length):
    buf = [0.0] * length
    for start, samples in tracks:
        for i, s in enumerate(samples):
            if start + i < length:
                buf[start + i] += s
    return buf


def effect(name):
    seed = zlib.crc32(name.encode("utf-8"))
    count = 2 + seed % 3
    root = 440 * 2 ** (((seed >> 4) % 12) / 12)
    step = 0.09 + ((seed >> 8) % 4) * 0.02
    tracks = []
    for k in range(count):
        degree = SCALE[(seed >> (10 + 3 * k)) % len(SCALE)]
        tracks.append((int(k * step * RATE), note(root * 2 ** (degree / 12), 0.35)))
    return mixdown(tracks, int((count * step + 0.4) * RATE))


def music(name, bars=4):
    seed = zlib.crc32(name.encode("utf-8"))
    root = 220 * 2 ** (((seed >> 3) % 7) / 12)
    beat = 0.25
    tracks = []
    chords = [[0, 4, 7], [9, 12, 16], [5, 9, 12], [7, 11, 14]]
    for bar in range(bars):
        chord = chords[(bar + seed) % 4]
        for b in range(8):
            degree = chord[b % 3] + (12 if b >= 4 else 0)
            start = int((bar * 8 + b) * beat * RATE)
            tracks.append((start, note(root * 2 ** (degree / 12), 0.5, 0.25, 4.0)))
        tracks.append((int(bar * 8 * beat * RATE), note(root / 2 * 2 ** (chord[0] / 12), 2.0, 0.3, 1.0)))
    return mixdown(tracks, int(bars * 8 * beat * RATE))


def encode(samples, lame="lame"):
    with tempfile.TemporaryDirectory() as tmp:
        wav = os.path.join(tmp, "in.wav")
        mp3 = os.path.join(tmp, "out.mp3")
        with wave.open(wav, "wb") as w:
            w.setnchannels(1)
            w.setsampwidth(2)
            w.setframerate(RATE)
            w.writeframes(b"".join(struct.pack("<h", max(-32767, min(32767, int(s * 32767)))) for s in samples))
        subprocess.run([lame, "--quiet", "--noreplaygain", "-m", "m", "-b", "48", wav, mp3], check=True)
        with open(mp3, "rb") as f:
            return f.read()
