"""Pixel drawing for the generated bitmaps: a small raster with lines, rectangles, polygons,
arcs and discs, written out as an 8-bit Windows bitmap."""
import math
import struct

BACK = (255, 0, 255)  # the transparent colour: it fills the bottom-left pixel
BLACK, WHITE = (0, 0, 0), (255, 255, 255)
GREY, SILVER, DARK = (128, 128, 128), (192, 192, 192), (64, 64, 64)
NAVY, BLUE, SKY = (0, 0, 128), (0, 0, 255), (120, 170, 255)
RED, MAROON, GREEN, TEAL = (255, 0, 0), (128, 0, 0), (0, 128, 0), (0, 128, 128)
YELLOW, OLIVE, BROWN = (255, 255, 0), (128, 128, 0), (150, 90, 30)


class Glyph:
    def __init__(self, w=24, h=24):
        self.w, self.h = w, h
        self.px = [[BACK] * w for _ in range(h)]

    def set(self, x, y, c):
        x, y = int(round(x)), int(round(y))
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y][x] = c

    def line(self, x0, y0, x1, y1, c, width=1):
        n = int(max(abs(x1 - x0), abs(y1 - y0)) * 2) + 1
        for i in range(n + 1):
            t = i / n
            x, y = x0 + (x1 - x0) * t, y0 + (y1 - y0) * t
            for dx in range(width):
                for dy in range(width):
                    self.set(x + dx - (width - 1) / 2, y + dy - (width - 1) / 2, c)

    def rect(self, x0, y0, x1, y1, c):
        for x in range(x0, x1 + 1):
            self.set(x, y0, c)
            self.set(x, y1, c)
        for y in range(y0, y1 + 1):
            self.set(x0, y, c)
            self.set(x1, y, c)

    def fill(self, x0, y0, x1, y1, c):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.set(x, y, c)

    def polygon(self, pts, c, outline=None):
        ys = [p[1] for p in pts]
        for y in range(int(min(ys)), int(max(ys)) + 1):
            yc = y + 0.5
            xs = []
            for (xa, ya), (xb, yb) in zip(pts, pts[1:] + pts[:1]):
                if (ya <= yc < yb) or (yb <= yc < ya):
                    xs.append(xa + (yc - ya) * (xb - xa) / (yb - ya))
            xs.sort()
            for a, b in zip(xs[::2], xs[1::2]):
                for x in range(int(math.ceil(a - 0.5)), int(math.floor(b - 0.5)) + 1):
                    self.set(x, y, c)
        if outline:
            for (xa, ya), (xb, yb) in zip(pts, pts[1:] + pts[:1]):
                self.line(xa, ya, xb, yb, outline)

    def arc(self, cx, cy, r, a0, a1, c, width=1):
        steps = int(abs(a1 - a0) * r / 20) + 8
        for i in range(steps + 1):
            a = math.radians(a0 + (a1 - a0) * i / steps)
            for k in range(width):
                rr = r - k
                self.set(cx + rr * math.cos(a), cy - rr * math.sin(a), c)

    def disc(self, cx, cy, r, c):
        for y in range(self.h):
            for x in range(self.w):
                if (x - cx) ** 2 + (y - cy) ** 2 <= r * r:
                    self.set(x, y, c)



def arrow_head(g, x, y, dx, dy, size, c):
    """A filled head pointing along (dx, dy) with its tip at (x, y)."""
    n = math.hypot(dx, dy)
    ux, uy = dx / n, dy / n
    bx, by = x - ux * size, y - uy * size
    g.polygon([(x, y), (bx - uy * size * 0.6, by + ux * size * 0.6),
               (bx + uy * size * 0.6, by - ux * size * 0.6)], c)


def bmp8(rows):
    palette = []
    index = {}
    for row in rows:
        for c in row:
            if c not in index:
                index[c] = len(palette)
                palette.append(c)
    assert len(palette) <= 256
    width, height = len(rows[0]), len(rows)
    stride = (width + 3) // 4 * 4
    data = bytearray()
    for row in reversed(rows):
        line = bytes(index[c] for c in row)
        data += line + b'\0' * (stride - len(line))
    pal = b''.join(bytes((b, g, r, 0)) for r, g, b in palette)
    offset = 14 + 40 + len(pal)
    header = struct.pack('<2sIHHI', b'BM', offset + len(data), 0, 0, offset)
    info = struct.pack('<IiiHHIIiiII', 40, width, height, 1, 8, 0, len(data), 3780, 3780,
                       len(palette), 0)
    return header + info + pal + bytes(data)


