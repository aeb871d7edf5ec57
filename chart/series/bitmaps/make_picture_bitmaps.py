#!/usr/bin/python3
"""Writes the built-in pictures of the picture series as Windows bitmaps:
KivMoney (142 x 227, 24-bit), KivDefaultImage (8 x 8, 16 colours) and the six
16 x 16, 16-colour delta symbols (smiles and hands). Run it in this folder."""
import struct

# The 16 colours of a 4-bit bitmap, as the palette stores them (r, g, b).
VGA = [(0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128),
       (0, 128, 128), (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0),
       (255, 255, 0), (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255)]
# One letter per palette entry for the pixel maps below.
KEY = {'k': 0, 'm': 1, 'g': 2, 'o': 3, 'n': 4, 'p': 5, 't': 6, 's': 7, 'd': 8, 'r': 9,
       'l': 10, 'y': 11, 'b': 12, 'f': 13, 'c': 14, '.': 15}


def bmp(width, height, bits, rows, palette=None):
    """rows: top row first; each a list of palette indexes (4 bits) or (r, g, b) (24 bits)."""
    stride = ((width * bits + 31) // 32) * 4
    data = bytearray()
    for row in reversed(rows):
        line = bytearray()
        if bits == 24:
            for r, g, b in row:
                line += bytes((b, g, r))
        else:
            for i in range(0, width, 2):
                hi = row[i]
                lo = row[i + 1] if i + 1 < width else 0
                line.append((hi << 4) | lo)
        line += b'\0' * (stride - len(line))
        data += line
    pal = b''.join(bytes((b, g, r, 0)) for r, g, b in (palette or []))
    offset = 14 + 40 + len(pal)
    header = struct.pack('<2sIHHI', b'BM', offset + len(data), 0, 0, offset)
    info = struct.pack('<IiiHHIIiiII', 40, width, height, 1, bits, 0, len(data), 3780, 3780,
                       len(palette or []), 0)
    return header + info + pal + bytes(data)


def save4(name, art):
    rows = [[KEY[ch] for ch in line] for line in art]
    assert all(len(r) == len(rows[0]) for r in rows), name
    with open(name + '.bmp', 'wb') as f:
        f.write(bmp(len(rows[0]), len(rows), 4, rows, VGA))


def flip_vertical(art):
    return list(reversed(art))


def rotate_right(art):
    n = len(art)
    return [''.join(art[n - 1 - r][c] for r in range(n)) for c in range(len(art[0]))]


SMILE_FACE = [
    '................',
    '.....kkkkkk.....',
    '...kkyyyyyykk...',
    '..kyyyyyyyyyyk..',
    '.kyyyyyyyyyyyyk.',
    '.kyyykkyykkyyyk.',
    'kyyyykkyykkyyyyk',
    'kyyyyyyyyyyyyyyk',
    'kyyyyyyyyyyyyyyk',
    None, None, None,
    '.kyyyyyyyyyyyyk.',
    '..kyyyyyyyyyyk..',
    '...kkyyyyyykk...',
    '.....kkkkkk.....',
]
MOUTHS = {
    'Greater': ['kyykyyyyyyyykyyk', 'kyyykyyyyyykyyyk', '.kyyykkkkkkyyyk.'],
    'Equal':   ['kyyyyyyyyyyyyyyk', 'kyyykkkkkkkkyyyk', '.kyyyyyyyyyyyyk.'],
    'Lower':   ['kyyyyyyyyyyyyyyk', 'kyyyykkkkkkyyyyk', '.kyykyyyyyykyyk.'],
}

THUMB_UP = [
    '................',
    '.......kk.......',
    '......kssk......',
    '......kssk......',
    '.....ksssk......',
    '.....ksssk......',
    '....kssssk......',
    '.kkkksssskkkkk..',
    '.kbbksssssssssk.',
    '.kbbkssskkkkkk..',
    '.kbbksssssssssk.',
    '.kbbkssskkkkkk..',
    '.kbbksssssssssk.',
    '.kbbkssskkkkkk..',
    '.kkkkssssssssk..',
    '.....kkkkkkkk...',
]


def smiles():
    for mood, mouth in MOUTHS.items():
        art = list(SMILE_FACE)
        art[9:12] = mouth
        save4('Kiv%sSmile' % mood, art)


def hands():
    save4('KivGreaterHand', THUMB_UP)
    save4('KivLowerHand', flip_vertical(THUMB_UP))
    save4('KivEqualHand', rotate_right(THUMB_UP))


def default_image():
    save4('KivDefaultImage', [
        '..kkkk..',
        '.kbbbbk.',
        'kbcbbbbk',
        'kbbbbbbk',
        'kbbbbbbk',
        'kbbbbnbk',
        '.knnnnk.',
        '..kkkk..',
    ])


# A 5 x 9 "$" for the banknote, scaled up.
DOLLAR = [
    '..#..',
    '.####',
    '#.#..',
    '#.#..',
    '.###.',
    '..#.#',
    '..#.#',
    '####.',
    '..#..',
]


def money():
    w, h = 142, 227
    paper, dark, ink, light = (196, 224, 176), (34, 96, 48), (18, 64, 30), (226, 240, 214)
    rows = []
    cx, cy = w / 2, h / 2
    for y in range(h):
        row = []
        for x in range(w):
            edge = min(x, y, w - 1 - x, h - 1 - y)
            if edge < 3:
                c = dark
            elif edge < 6:
                c = light
            elif edge < 8:
                c = dark
            elif ((x + y) // 4) % 2 == 0 and edge < 16:
                c = (150, 196, 140)
            else:
                # Guilloche-like rings around the centre.
                d = ((x - cx) / 52) ** 2 + ((y - cy) / 78) ** 2
                if d <= 1:
                    c = light if int(d * 12) % 2 == 0 else paper
                else:
                    c = paper
            row.append(c)
        rows.append(row)
    scale = 9
    gx, gy = int(cx - 5 * scale / 2), int(cy - 9 * scale / 2)
    for r, line in enumerate(DOLLAR):
        for c, ch in enumerate(line):
            if ch == '#':
                for yy in range(gy + r * scale, gy + (r + 1) * scale):
                    for xx in range(gx + c * scale, gx + (c + 1) * scale):
                        rows[yy][xx] = ink
    # Value corners: a small filled disc in each corner.
    for (ox, oy) in ((22, 22), (w - 23, 22), (22, h - 23), (w - 23, h - 23)):
        for yy in range(oy - 8, oy + 9):
            for xx in range(ox - 8, ox + 9):
                if (xx - ox) ** 2 + (yy - oy) ** 2 <= 64:
                    rows[yy][xx] = ink if (xx - ox) ** 2 + (yy - oy) ** 2 > 25 else light
    with open('KivMoney.bmp', 'wb') as f:
        f.write(bmp(w, h, 24, rows))


if __name__ == '__main__':
    smiles()
    hands()
    default_image()
    money()
