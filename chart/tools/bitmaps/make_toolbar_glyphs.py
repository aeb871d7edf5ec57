#!/usr/bin/python3
"""Writes the chart toolbar's button glyphs as 8-bit Windows bitmaps of 48 x 24:
the 24 x 24 glyph for the normal state on the left, the disabled one on the right.
The bottom-left pixel's colour (magenta) is the transparent colour. Run it in this folder."""
import math

from pixelart import *  # noqa: F401,F403  (colours and drawing)

W = H = 24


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
