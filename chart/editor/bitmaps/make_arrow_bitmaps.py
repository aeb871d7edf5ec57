#!/usr/bin/python3
"""Writes the glyphs of the move-up and move-down buttons, KivArrowUp.png and KivArrowDown.png:
16 x 16, a black triangle on a transparent ground. Run it in this folder."""
import math
import struct
import zlib

SIZE = 16
UP = [(8, 4), (13, 10), (3, 10)]
DOWN = [(3, 5), (13, 5), (8, 11)]


def triangle(points):
    """The pixels whose centres lie inside the polygon (even-odd rule)."""
    ink = [[False] * SIZE for _ in range(SIZE)]
    for y in range(SIZE):
        yc = y + 0.5
        xs = sorted(xa + (yc - ya) * (xb - xa) / (yb - ya)
                    for (xa, ya), (xb, yb) in zip(points, points[1:] + points[:1])
                    if (ya <= yc < yb) or (yb <= yc < ya))
        for a, b in zip(xs[::2], xs[1::2]):
            for x in range(int(math.ceil(a - 0.5)), int(math.ceil(b - 0.5))):
                ink[y][x] = True
    return ink


def png(ink):
    raw = b"".join(b"\0" + b"".join(b"\0\0\0\xff" if on else b"\0\0\0\0" for on in row) for row in ink)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)  # 8-bit RGBA
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) +
            chunk(b"IEND", b""))


for name, points in (("KivArrowUp", UP), ("KivArrowDown", DOWN)):
    with open(name + ".png", "wb") as f:
        f.write(png(triangle(points)))
