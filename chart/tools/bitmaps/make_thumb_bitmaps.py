#!/usr/bin/python3
"""Writes the legend scroll bar's four thumb pictures KivThumb1.bmp .. KivThumb4.bmp: a raised
silver face with three grip lines across the middle. Run it in this folder."""
from pixelart import GREY, SILVER, WHITE, Glyph, bmp8

SIZES = [(17, 16), (12, 12), (29, 13), (9, 10)]


def thumb(w, h):
    g = Glyph(w, h)
    g.fill(0, 0, w - 1, h - 1, SILVER)
    g.line(0, 0, w - 1, 0, WHITE)
    g.line(0, 0, 0, h - 1, WHITE)
    g.line(w - 1, 0, w - 1, h - 1, GREY)
    g.line(0, h - 1, w - 1, h - 1, GREY)
    cx, cy, q = w // 2, h // 2, h // 4
    for i in (-1, 0, 1):
        x = cx + i * 3
        g.line(x, cy - q, x, cy + q, GREY)
        g.line(x + 1, cy - q, x + 1, cy + q, WHITE)
    return g


for n, (w, h) in enumerate(SIZES, 1):
    with open("KivThumb%d.bmp" % n, "wb") as f:
        f.write(bmp8(thumb(w, h).px))
