#!/usr/bin/env python3
"""Draws the program's bitmap resources from their text-art sources.

Each source is a rectangle of characters, one per pixel, top row first;
lines starting with ';' are comments. The characters name entries of one
16-colour palette, chosen so that the icon loader recolours them for the
user's colour scheme: black becomes the window text colour, the greys the
shadow colours, white the window colour, and the pink entry is transparent.

usage: draw_bitmaps.py <output directory> <source.txt>...
writes <output directory>/<source name>.bmp, a 4-bit uncompressed bitmap.
"""
import os
import struct
import sys

# (character, (r, g, b)); the index in this list is the pixel value.
PALETTE = [
    ('.', (255, 192, 192)),  # transparent
    ('#', (0, 0, 0)),        # window text
    ('d', (64, 64, 64)),     # dark shadow
    ('g', (128, 128, 128)),  # button shadow
    ('l', (192, 192, 192)),  # light face, lightened with the scheme
    ('w', (255, 255, 255)),  # window background
    ('r', (192, 0, 0)),
    ('G', (0, 128, 0)),
    ('b', (0, 0, 192)),
    ('y', (224, 192, 0)),
    ('c', (0, 160, 160)),
    ('m', (160, 0, 160)),
    ('o', (224, 112, 0)),
    ('B', (96, 160, 224)),
    ('L', (96, 192, 96)),
    ('s', (160, 160, 160)),
]
INDEX = {ch: i for i, (ch, _) in enumerate(PALETTE)}


def read_art(path):
    rows = []
    with open(path, encoding='ascii') as f:
        for line in f:
            line = line.rstrip('\n')
            if not line or line.startswith(';'):
                continue
            rows.append(line)
    if not rows:
        raise ValueError(f'{path}: no pixel rows')
    width = len(rows[0])
    for n, row in enumerate(rows, 1):
        if len(row) != width:
            raise ValueError(f'{path}: row {n} is {len(row)} wide, not {width}')
        for ch in row:
            if ch not in INDEX:
                raise ValueError(f'{path}: row {n}: unknown colour {ch!r}')
    return rows


def bitmap_bytes(rows):
    width, height = len(rows[0]), len(rows)
    row_bytes = ((width + 1) // 2 + 3) & ~3
    pixels = bytearray()
    for row in reversed(rows):  # bottom-up
        line = bytearray(row_bytes)
        for x, ch in enumerate(row):
            v = INDEX[ch]
            line[x // 2] |= v << 4 if x % 2 == 0 else v
        pixels += line
    table = b''.join(struct.pack('<BBBB', b, g, r, 0) for _, (r, g, b) in PALETTE)
    info = struct.pack('<IiiHHIIiiII', 40, width, height, 1, 4, 0, len(pixels), 2835, 2835,
                       len(PALETTE), 0)
    offset = 14 + len(info) + len(table)
    header = struct.pack('<2sIHHI', b'BM', offset + len(pixels), 0, 0, offset)
    return header + info + table + pixels


def main(argv):
    if len(argv) < 2:
        sys.stderr.write(__doc__)
        return 2
    out = argv[0]
    os.makedirs(out, exist_ok=True)
    for source in argv[1:]:
        name = os.path.splitext(os.path.basename(source))[0]
        data = bitmap_bytes(read_art(source))
        target = os.path.join(out, name + '.bmp')
        # Rewrite only on change, so that the resource object is not rebuilt needlessly.
        try:
            with open(target, 'rb') as f:
                if f.read() == data:
                    continue
        except OSError:
            pass
        with open(target, 'wb') as f:
            f.write(data)
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
