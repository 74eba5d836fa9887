"""File writers with fixed bytes: BMP through Pillow (no time stamps), icons
and WAV files by hand."""
import math
import struct
import wave

from PIL import Image


def save_bmp24(img, path):
    img.convert("RGB").save(path, format="BMP")


def save_mask(mask, path):
    """A 1-bit bitmap, colour table black then white (reserved bytes 0, as the
    system wants them to make a monochrome bitmap): 1 (white) is transparent."""
    mask = mask.convert("1")
    w, h = mask.size
    stride = ((w + 31) // 32) * 4
    px = mask.load()
    rows = bytearray()
    for y in range(h - 1, -1, -1):
        row = bytearray(stride)
        for x in range(w):
            if px[x, y]:
                row[x // 8] |= 0x80 >> (x % 8)
        rows += row
    offset = 14 + 40 + 8
    out = struct.pack("<2sIHHI", b"BM", offset + len(rows), 0, 0, offset)
    out += struct.pack("<IiiHHIIiiII", 40, w, h, 1, 1, 0, len(rows), 2835, 2835, 2, 2)
    out += bytes((0, 0, 0, 0, 255, 255, 255, 0)) + bytes(rows)
    with open(path, "wb") as f:
        f.write(out)


def save_png(img, path):
    img.save(path, format="PNG", optimize=False, compress_level=9)


def _icon_entry(img):
    """One 32-bit DIB image of an icon file: header, BGRA rows bottom-up, AND mask."""
    img = img.convert("RGBA")
    w, h = img.size
    header = struct.pack("<IiiHHIIiiII", 40, w, h * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    px = img.load()
    xor = bytearray()
    for y in range(h - 1, -1, -1):
        for x in range(w):
            r, g, b, a = px[x, y]
            xor += bytes((b, g, r, a))
    stride = ((w + 31) // 32) * 4
    andmask = bytearray()
    for y in range(h - 1, -1, -1):
        row = bytearray(stride)
        for x in range(w):
            if px[x, y][3] < 128:
                row[x // 8] |= 0x80 >> (x % 8)
        andmask += row
    return header + bytes(xor) + bytes(andmask)


def save_ico(images, path):
    entries = [_icon_entry(i) for i in images]
    out = bytearray(struct.pack("<HHH", 0, 1, len(images)))
    offset = 6 + 16 * len(images)
    for img, data in zip(images, entries):
        w, h = img.size
        out += struct.pack("<BBBBHHII", w % 256, h % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    for data in entries:
        out += data
    with open(path, "wb") as f:
        f.write(out)


RATE = 22050


def save_tones(path, notes, volume=0.45):
    """16-bit mono PCM: notes are (frequency Hz or 0 for a rest, seconds)."""
    frames = bytearray()
    for freq, seconds in notes:
        n = int(RATE * seconds)
        for i in range(n):
            t = i / RATE
            # Short attack and a decay, so notes do not click.
            env = min(1.0, i / 80.0) * math.exp(-4.0 * t / max(seconds, 0.01))
            v = math.sin(2 * math.pi * freq * t) + 0.3 * math.sin(4 * math.pi * freq * t) if freq else 0.0
            s = int(max(-1.0, min(1.0, v * env * volume / 1.3)) * 32767)
            frames += struct.pack("<h", s)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(bytes(frames))


def save_noise(path, seconds, seed, volume=0.4):
    """A short filtered noise burst (a card's swish), from a fixed seed."""
    state = seed
    frames = bytearray()
    n = int(RATE * seconds)
    prev = 0.0
    for i in range(n):
        state = (state * 1103515245 + 12345) & 0x7FFFFFFF
        white = state / 0x3FFFFFFF - 1.0
        prev = prev * 0.6 + white * 0.4
        env = min(1.0, i / 40.0) * math.exp(-6.0 * i / n)
        frames += struct.pack("<h", int(max(-1.0, min(1.0, prev * env * volume)) * 32767))
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(bytes(frames))
