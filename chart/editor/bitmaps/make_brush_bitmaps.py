#!/usr/bin/python3
"""Writes the brush dialog's twelve pattern bitmaps KivBrush1.bmp .. KivBrush12.bmp: 8 x 8,
24 bits, black on white (white is the colour a pattern leaves through).
Run once from this folder; the files are committed."""
import struct

BAYER = [[0, 8, 2, 10], [12, 4, 14, 6], [3, 11, 1, 9], [15, 7, 13, 5]]
FILL = [0.8, 0.6, 0.4, 0.2, 0.1]


def on(n, x, y):
    if 1 <= n <= 5:  # fill 80% .. 10%
        return BAYER[y % 4][x % 4] < FILL[n - 1] * 16
    if n == 6:  # zig zag
        return (y % 4) == (x % 4 if x % 8 < 4 else 3 - x % 4)
    if n == 7:  # vertical small
        return x % 2 == 0
    if n == 8:  # horizontal small
        return y % 2 == 0
    if n == 9:  # diagonal small
        return (x + y) % 4 == 0
    if n == 10:  # back diagonal small
        return (x - y + 8) % 4 == 0
    if n == 11:  # cross small
        return x % 4 == 0 or y % 4 == 0
    if n == 12:  # diagonal cross small
        return (x + y) % 4 == 0 or (x - y + 8) % 4 == 0
    return False


def bmp(n):
    w = h = 8
    row = w * 3  # 24 bytes: already a multiple of 4
    pixels = bytearray()
    for y in reversed(range(h)):  # bottom-up rows
        for x in range(w):
            pixels += b"\x00\x00\x00" if on(n, x, y) else b"\xff\xff\xff"
    header = struct.pack("<2sIHHI", b"BM", 14 + 40 + len(pixels), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 24, 0, len(pixels), 3780, 3780, 0, 0)
    return header + info + bytes(pixels)


for n in range(1, 13):
    with open("KivBrush%d.bmp" % n, "wb") as f:
        f.write(bmp(n))
