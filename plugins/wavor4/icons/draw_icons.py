#!/usr/bin/env python3
"""Draws wavor4's icon resources from their text-art sources.

Each source is 16 rows of 16 characters, one per pixel, top row first;
lines starting with ';' are comments. '.' is transparent; the other
characters name the 16 standard colours: 0 black, 1 dark red, 2 dark
green, 3 olive, 4 navy, 5 purple, 6 teal, 7 silver, 8 grey, 9 red,
a green, b yellow, c blue, d magenta, e cyan, f white.

usage: draw_icons.py <output directory> <NNN.txt>...
writes <output directory>/<NNN>.ico: one 16x16 image of 16 colours.
"""
import os
import struct
import sys

COLOURS = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192),
    (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]
SIZE = 16


def read_rows(path):
    with open(path, encoding='ascii') as source:
        rows = [line.rstrip('\n') for line in source if not line.startswith(';')]
    rows = [row for row in rows if row]
    if len(rows) != SIZE or any(len(row) != SIZE for row in rows):
        sys.exit('%s: needs %d rows of %d characters' % (path, SIZE, SIZE))
    for row in rows:
        for c in row:
            if c != '.' and c not in '0123456789abcdef':
                sys.exit('%s: unknown colour %r' % (path, c))
    return rows


def icon_bytes(rows):
    colour_bits = bytearray()
    mask_bits = bytearray()
    for row in reversed(rows):  # bottom-up, as bitmaps are stored
        for x in range(0, SIZE, 2):
            pair = [0 if c == '.' else int(c, 16) for c in row[x:x + 2]]
            colour_bits.append(pair[0] << 4 | pair[1])
        mask = 0
        for x, c in enumerate(row):
            if c == '.':
                mask |= 0x8000 >> x
        mask_bits += struct.pack('>H', mask) + b'\0\0'  # rows padded to 32 bits
    palette = b''.join(struct.pack('<BBBB', b, g, r, 0) for (r, g, b) in COLOURS)
    header = struct.pack('<IiiHHIIiiII', 40, SIZE, 2 * SIZE, 1, 4, 0,
                         len(colour_bits) + len(mask_bits), 0, 0, 16, 0)
    image = header + palette + bytes(colour_bits) + bytes(mask_bits)
    directory = struct.pack('<HHH', 0, 1, 1)
    entry = struct.pack('<BBBBHHII', SIZE, SIZE, 16, 0, 1, 4, len(image), 6 + 16)
    return directory + entry + image


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    out_dir = sys.argv[1]
    os.makedirs(out_dir, exist_ok=True)
    for path in sys.argv[2:]:
        name = os.path.splitext(os.path.basename(path))[0]
        with open(os.path.join(out_dir, name + '.ico'), 'wb') as out:
            out.write(icon_bytes(read_rows(path)))


if __name__ == '__main__':
    main()
