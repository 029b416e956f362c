#!/usr/bin/env python3
"""Draws the program's bitmap and cursor resources from their text-art sources.

Each source is a rectangle of characters, one per pixel, top row first;
lines starting with ';' are comments. The characters name entries of one
16-colour palette, chosen so that the icon loader recolours them for the
user's colour scheme: black becomes the window text colour, the greys the
shadow colours, white the window colour, and the pink entry is transparent.

A cursor source begins with a line "hotspot X Y" and has four colours: '#'
black, 'w' white, '.' transparent and '~' the screen inverted. Cursors are
32 by 32 pixels, the size the system loads.

usage: draw_bitmaps.py <output directory> <source.txt>...
writes <output directory>/<source name>.bmp, a 4-bit uncompressed bitmap.
usage: draw_bitmaps.py --cursor <output directory> <source.txt>...
writes <output directory>/<source name>.cur, a monochrome cursor.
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


# Cursor pixels as (AND mask bit, XOR mask bit).
CURSOR_BITS = {
    '#': (0, 0),  # black
    'w': (0, 1),  # white
    '.': (1, 0),  # transparent
    '~': (1, 1),  # the screen inverted
}
CURSOR_SIZE = 32


def read_lines(path):
    lines = []
    with open(path, encoding='ascii') as f:
        for line in f:
            line = line.rstrip('\n')
            if not line or line.startswith(';'):
                continue
            lines.append(line)
    if not lines:
        raise ValueError(f'{path}: no pixel rows')
    return lines


def check_rows(path, rows, colours):
    width = len(rows[0])
    for n, row in enumerate(rows, 1):
        if len(row) != width:
            raise ValueError(f'{path}: row {n} is {len(row)} wide, not {width}')
        for ch in row:
            if ch not in colours:
                raise ValueError(f'{path}: row {n}: unknown colour {ch!r}')
    return rows


def read_art(path):
    return check_rows(path, read_lines(path), INDEX)


def read_cursor(path):
    lines = read_lines(path)
    words = lines[0].split()
    if len(words) != 3 or words[0] != 'hotspot' or not words[1].isdigit() or not words[2].isdigit():
        raise ValueError(f'{path}: the first line must be "hotspot X Y"')
    rows = check_rows(path, lines[1:], CURSOR_BITS) if len(lines) > 1 else []
    if len(rows) != CURSOR_SIZE or len(rows[0]) != CURSOR_SIZE:
        raise ValueError(f'{path}: a cursor is {CURSOR_SIZE} by {CURSOR_SIZE} pixels')
    hotspot = (int(words[1]), int(words[2]))
    if hotspot[0] >= CURSOR_SIZE or hotspot[1] >= CURSOR_SIZE:
        raise ValueError(f'{path}: the hotspot lies outside the cursor')
    return rows, hotspot


def mask_bytes(rows, bit):
    """One bit per pixel, rows padded to 32 bits, bottom row first."""
    row_bytes = (len(rows[0]) + 31) // 32 * 4
    out = bytearray()
    for row in reversed(rows):
        line = bytearray(row_bytes)
        for x, ch in enumerate(row):
            if CURSOR_BITS[ch][bit]:
                line[x // 8] |= 0x80 >> (x % 8)
        out += line
    return out


def cursor_bytes(rows, hotspot):
    """A cursor file: its directory of one entry, then the image (header,
    black and white palette, XOR mask, AND mask; the height counts both)."""
    width, height = len(rows[0]), len(rows)
    xor = mask_bytes(rows, 1)
    and_mask = mask_bytes(rows, 0)
    info = struct.pack('<IiiHHIIiiII', 40, width, height * 2, 1, 1, 0, len(xor) + len(and_mask), 0, 0, 2, 0)
    palette = struct.pack('<BBBBBBBB', 0, 0, 0, 0, 255, 255, 255, 0)
    image = info + palette + xor + and_mask
    directory = struct.pack('<HHH', 0, 2, 1)
    entry = struct.pack('<BBBBHHII', width, height, 2, 0, hotspot[0], hotspot[1], len(image),
                        len(directory) + 16)
    return directory + entry + image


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
    cursors = bool(argv) and argv[0] == '--cursor'
    if cursors:
        argv = argv[1:]
    if len(argv) < 2:
        sys.stderr.write(__doc__)
        return 2
    out = argv[0]
    os.makedirs(out, exist_ok=True)
    for source in argv[1:]:
        name = os.path.splitext(os.path.basename(source))[0]
        if cursors:
            data = cursor_bytes(*read_cursor(source))
            target = os.path.join(out, name + '.cur')
        else:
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
