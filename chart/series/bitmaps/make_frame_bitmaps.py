#!/usr/bin/python3
"""Writes the built-in side strips of the frame tool as 24-bit Windows bitmaps KivFrame1 ..
KivFrame7: vertical strips for the left side of a frame, the outer edge at the left. Each is a
moulding profile across its width (light and dark bands) with a grain along its length.
Run it in this folder."""
import math
import struct


def bmp24(width, height, pixel):
    stride = ((width * 24 + 31) // 32) * 4
    data = bytearray()
    for y in reversed(range(height)):
        line = bytearray()
        for x in range(width):
            r, g, b = pixel(x, y)
            line += bytes((b, g, r))
        line += b'\0' * (stride - len(line))
        data += line
    offset = 14 + 40
    header = struct.pack('<2sIHHI', b'BM', offset + len(data), 0, 0, offset)
    info = struct.pack('<IiiHHIIiiII', 40, width, height, 1, 24, 0, len(data), 3780, 3780, 0, 0)
    return header + info + bytes(data)


def clamp(v):
    return max(0, min(255, int(round(v))))


def strip(name, width, height, base, bands, grain):
    """bands: (start, end, light) fractions of the width with a brightness factor; grain: the
    strength of the wavy lines along the strip."""
    def pixel(x, y):
        t = x / max(1, width - 1)
        light = 1.0
        for start, end, factor in bands:
            if start <= t <= end:
                # Rounded profile: brightest in the middle of a band.
                u = (t - start) / max(1e-9, end - start)
                light *= 1 + (factor - 1) * math.sin(math.pi * u)
        wave = math.sin(x * 0.9 + 3 * math.sin(y * 0.045 + x * 0.2)) * grain
        return tuple(clamp(c * light * (1 + wave)) for c in base)
    with open(name + '.bmp', 'wb') as f:
        f.write(bmp24(width, height, pixel))


STYLES = [
    # name, width, height, base colour, bands, grain
    ('KivFrame1', 70, 278, (150, 155, 165), [(0, 0.15, 1.5), (0.15, 0.6, 0.7), (0.6, 0.9, 1.45), (0.9, 1, 0.6)], 0.02),
    ('KivFrame2', 36, 190, (200, 160, 60), [(0, 0.3, 1.35), (0.3, 0.7, 0.75), (0.7, 1, 1.3)], 0.05),
    ('KivFrame3', 123, 364, (185, 188, 195), [(0, 0.2, 1.3), (0.2, 0.5, 0.8), (0.5, 0.8, 1.3), (0.8, 1, 0.7)], 0.03),
    ('KivFrame4', 133, 271, (140, 90, 45), [(0, 0.25, 1.25), (0.25, 0.75, 0.85), (0.75, 1, 1.2)], 0.12),
    ('KivFrame5', 36, 268, (120, 40, 35), [(0, 0.5, 1.3), (0.5, 1, 0.8)], 0.1),
    ('KivFrame6', 82, 414, (60, 60, 70), [(0, 0.1, 2.0), (0.1, 0.9, 1.0), (0.9, 1, 1.8)], 0.0),
    ('KivFrame7', 29, 196, (215, 180, 120), [(0, 0.5, 1.15), (0.5, 1, 0.9)], 0.1),
]

if __name__ == '__main__':
    for style in STYLES:
        strip(*style)
