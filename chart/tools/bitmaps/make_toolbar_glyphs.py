#!/usr/bin/python3
"""Writes the chart toolbar's button glyphs as 8-bit Windows bitmaps of 48 x 24:
the 24 x 24 glyph for the normal state on the left, the disabled one on the right.
The bottom-left pixel's colour (magenta) is the transparent colour. Run it in this folder."""
import math
import struct

W = H = 24
BACK = (255, 0, 255)
BLACK, WHITE = (0, 0, 0), (255, 255, 255)
GREY, SILVER, DARK = (128, 128, 128), (192, 192, 192), (64, 64, 64)
NAVY, BLUE, SKY = (0, 0, 128), (0, 0, 255), (120, 170, 255)
RED, MAROON, GREEN, TEAL = (255, 0, 0), (128, 0, 0), (0, 128, 0), (0, 128, 128)
YELLOW, OLIVE, BROWN = (255, 255, 0), (128, 128, 0), (150, 90, 30)


class Glyph:
    def __init__(self):
        self.px = [[BACK] * W for _ in range(H)]

    def set(self, x, y, c):
        x, y = int(round(x)), int(round(y))
        if 0 <= x < W and 0 <= y < H:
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
        for y in range(H):
            for x in range(W):
                if (x - cx) ** 2 + (y - cy) ** 2 <= r * r:
                    self.set(x, y, c)


def arrow_head(g, x, y, dx, dy, size, c):
    """A filled head pointing along (dx, dy) with its tip at (x, y)."""
    n = math.hypot(dx, dy)
    ux, uy = dx / n, dy / n
    bx, by = x - ux * size, y - uy * size
    g.polygon([(x, y), (bx - uy * size * 0.6, by + ux * size * 0.6),
               (bx + uy * size * 0.6, by - ux * size * 0.6)], c)


def normal():
    g = Glyph()
    pts = [(7, 3), (7, 19), (11, 15.5), (14, 21.5), (16.5, 20.3), (13.6, 14.5), (18.5, 14.5)]
    g.polygon(pts, WHITE, BLACK)
    return g


def rotate():
    g = Glyph()
    g.arc(12, 12, 8, 40, 330, NAVY, 2)
    arrow_head(g, 18.5, 7.5, 0.5, -1, 5, NAVY)
    g.disc(12, 12, 2, RED)
    return g


def move():
    g = Glyph()
    g.line(12, 4, 12, 20, NAVY, 2)
    g.line(4, 12, 20, 12, NAVY, 2)
    for dx, dy, x, y in ((0, -1, 12, 2), (0, 1, 12, 22), (-1, 0, 2, 12), (1, 0, 22, 12)):
        arrow_head(g, x, y, dx, dy, 4, NAVY)
    return g


def zoom():
    g = Glyph()
    g.disc(10, 10, 6.5, BLACK)
    g.disc(10, 10, 5.2, SKY)
    g.line(9, 7, 7, 9, WHITE)
    g.line(14.5, 14.5, 20, 20, BROWN, 3)
    return g


def cube(g, x, y, s, d, front, top, side):
    g.polygon([(x, y + d), (x + s, y + d), (x + s, y + d + s), (x, y + d + s)], front, BLACK)
    g.polygon([(x, y + d), (x + d, y), (x + s + d, y), (x + s, y + d)], top, BLACK)
    g.polygon([(x + s, y + d), (x + s + d, y), (x + s + d, y + s), (x + s, y + d + s)], side, BLACK)


def depth():
    g = Glyph()
    g.rect(3, 9, 14, 20, BLACK)
    g.line(3, 9, 9, 3, BLACK)
    g.line(14, 9, 20, 3, BLACK)
    g.line(9, 3, 20, 3, BLACK)
    g.line(20, 3, 20, 14, BLACK)
    g.line(14, 20, 20, 14, BLACK)
    g.line(6, 17, 16, 7, RED, 2)
    arrow_head(g, 18, 5, 1, -1, 4, RED)
    arrow_head(g, 4, 19, -1, 1, 4, RED)
    return g


def view3d():
    g = Glyph()
    cube(g, 3, 4, 12, 6, SKY, (220, 230, 255), BLUE)
    return g


def edit():
    g = Glyph()
    g.polygon([(15, 3), (20, 8), (9, 19), (4, 14)], YELLOW, BLACK)
    g.polygon([(4, 14), (9, 19), (3, 21)], (240, 200, 150), BLACK)
    g.set(3, 20, BLACK)
    g.set(4, 20, BLACK)
    g.line(15, 3, 20, 8, RED, 2)
    return g


def print_():
    g = Glyph()
    g.fill(7, 3, 16, 10, WHITE)
    g.rect(7, 3, 16, 10, BLACK)
    g.polygon([(3, 10), (20, 10), (20, 18), (3, 18)], SILVER, BLACK)
    g.line(4, 17, 19, 17, GREY)
    g.set(17, 12, GREEN)
    g.set(18, 12, GREEN)
    g.fill(6, 16, 17, 21, WHITE)
    g.rect(6, 16, 17, 21, BLACK)
    g.line(8, 18, 15, 18, GREY)
    return g


def copy():
    g = Glyph()
    for x, y in ((3, 3), (9, 8)):
        g.fill(x, y, x + 11, y + 12, WHITE)
        g.rect(x, y, x + 11, y + 12, NAVY)
        for k in range(3, 11, 2):
            g.line(x + 2, y + k, x + 9, y + k, GREY)
    return g


def save():
    g = Glyph()
    g.polygon([(3, 3), (19, 3), (21, 5), (21, 21), (3, 21)], NAVY, BLACK)
    g.fill(6, 4, 18, 11, WHITE)
    g.fill(7, 15, 17, 21, SILVER)
    g.fill(13, 16, 15, 20, NAVY)
    g.line(8, 6, 16, 6, GREY)
    g.line(8, 8, 16, 8, GREY)
    return g


def disabled(g):
    """The normal glyph greyed: drawn pixels become grey over a white highlight shifted by one."""
    d = Glyph()
    drawn = [[g.px[y][x] != BACK for x in range(W)] for y in range(H)]
    for y in range(H):
        for x in range(W):
            if drawn[y][x] and x + 1 < W and y + 1 < H:
                d.set(x + 1, y + 1, WHITE)
    for y in range(H):
        for x in range(W):
            if drawn[y][x]:
                r, gg, b = g.px[y][x]
                d.set(x, y, GREY if r * 0.3 + gg * 0.59 + b * 0.11 < 90 else SILVER)
    return d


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


GLYPHS = {'KivNormal': normal, 'KivRotate': rotate, 'KivMove': move, 'KivZoom': zoom,
          'KivDepth': depth, 'KivView3D': view3d, 'KivEdit': edit, 'KivPrint': print_,
          'KivCopy': copy, 'KivSave': save}

if __name__ == '__main__':
    for name, make in GLYPHS.items():
        g = make()
        d = disabled(g)
        rows = [g.px[y] + d.px[y] for y in range(H)]
        with open(name + '.bmp', 'wb') as f:
            f.write(bmp8(rows))
