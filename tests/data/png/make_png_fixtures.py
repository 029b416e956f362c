#!/usr/bin/env python3
"""Writes the PNG fixtures of the image reader and icon sheet tests.

The pixels are generated here and written beside each image as raw RGBA
(".rgba"), so the tests compare the reader against this independent encoder
(Python's zlib and our own row filters) rather than against itself.
Run from anywhere: python3 make_png_fixtures.py
"""
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
SIGNATURE = b"\x89PNG\r\n\x1a\n"


def chunk(kind, data, bad_crc=False):
    crc = zlib.crc32(kind + data) & 0xFFFFFFFF
    if bad_crc:
        crc ^= 0xDEADBEEF
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", crc)


def ihdr(width, height, depth=8, colour=6, compression=0, filt=0, interlace=0):
    return chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, depth, colour,
                                      compression, filt, interlace))


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    if pb <= pc:
        return b
    return c


def filter_rows(pixels, width, height, bpp, kinds):
    """Filters each row with the given filter type (cycled over the rows)."""
    stride = width * bpp
    out = bytearray()
    for y in range(height):
        kind = kinds[y % len(kinds)]
        row = pixels[y * stride:(y + 1) * stride]
        above = pixels[(y - 1) * stride:y * stride] if y > 0 else bytes(stride)
        out.append(kind)
        for x in range(stride):
            a = row[x - bpp] if x >= bpp else 0
            b = above[x]
            c = above[x - bpp] if x >= bpp else 0
            if kind == 0:
                pred = 0
            elif kind == 1:
                pred = a
            elif kind == 2:
                pred = b
            elif kind == 3:
                pred = (a + b) // 2
            else:
                pred = paeth(a, b, c)
            out.append((row[x] - pred) & 0xFF)
    return bytes(out)


def png(width, height, pixels, kinds=(0, 1, 2, 3, 4), idat_pieces=1,
        extra_before_idat=(), bad_crc_on_idat=False):
    data = zlib.compress(filter_rows(pixels, width, height, 4, kinds), 9)
    parts = []
    step = max(1, (len(data) + idat_pieces - 1) // idat_pieces)
    for i in range(0, len(data), step):
        parts.append(chunk(b"IDAT", data[i:i + step], bad_crc=bad_crc_on_idat))
    return (SIGNATURE + ihdr(width, height) + b"".join(extra_before_idat)
            + b"".join(parts) + chunk(b"IEND", b""))


def test_pixels(width, height):
    px = bytearray()
    for y in range(height):
        for x in range(width):
            px += bytes(((x * 37 + y * 11) & 0xFF, (x * 5 + y * 71) & 0xFF,
                         (x * y * 3 + 17) & 0xFF, (255 - x * 13 - y * 7) & 0xFF))
    return bytes(px)


def sheet_pixels(icon, rows):
    """A sheet of 32 icons a row; icon i has red = i, green = x * 8, blue =
    y * 8, and alpha 0 on its diagonal, 255 elsewhere (so masks can be told)."""
    width, height = 32 * icon, rows * icon
    px = bytearray()
    for y in range(height):
        for x in range(width):
            index = (y // icon) * 32 + x // icon
            ix, iy = x % icon, y % icon
            alpha = 0 if ix == iy else 255
            px += bytes((index & 0xFF, (ix * 8) & 0xFF, (iy * 8) & 0xFF, alpha))
    return width, height, bytes(px)


def write(name, data):
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(data)


def main():
    w, h = 13, 11
    px = test_pixels(w, h)
    write("rgba8.png", png(w, h, px))
    write("rgba8.rgba", px)
    extras = (chunk(b"tEXt", b"Comment\x00fixture"),
              chunk(b"gAMA", struct.pack(">I", 45455)),
              chunk(b"pHYs", struct.pack(">IIB", 2834, 2834, 1)))
    write("rgba8_split.png", png(w, h, px, idat_pieces=7,
                                 extra_before_idat=extras, bad_crc_on_idat=True))

    # Kinds the reader refuses: the header is all that differs.
    raw = zlib.compress(bytes(4))
    for name, header in (("rgb8.png", ihdr(3, 2, colour=2)),
                         ("palette8.png", ihdr(3, 2, colour=3)),
                         ("rgba16.png", ihdr(3, 2, depth=16)),
                         ("interlaced.png", ihdr(3, 2, interlace=1))):
        write(name, SIGNATURE + header + chunk(b"IDAT", raw) + chunk(b"IEND", b""))

    # A row whose filter type is 5.
    rows = bytearray(filter_rows(px[:w * 4 * 2], w, 2, 4, (0,)))
    rows[w * 4 + 1] = 5
    write("filter5.png", SIGNATURE + ihdr(w, 2)
          + chunk(b"IDAT", zlib.compress(bytes(rows))) + chunk(b"IEND", b""))

    # Image data that ends after the first of eleven rows.
    first = filter_rows(px, w, h, 4, (1,))[:w * 4 + 1]
    write("short_data.png", SIGNATURE + ihdr(w, h)
          + chunk(b"IDAT", zlib.compress(first)) + chunk(b"IEND", b""))

    # Icon sheets: three rows of 16-pixel icons, one row of 24 and of 32.
    for icon, rows_, name in ((16, 3, "sheet16.png"), (24, 1, "sheet24.png"),
                              (32, 1, "sheet32.png")):
        sw, sh, spx = sheet_pixels(icon, rows_)
        write(name, png(sw, sh, spx, kinds=(0, 1, 4)))
    # 500 pixels wide: icons of 15 pixels, refused for the 16-pixel sheet.
    sw, sh, spx = sheet_pixels(16, 1)
    cut = b"".join(spx[y * sw * 4:y * sw * 4 + 500 * 4] for y in range(sh))
    write("sheet16_narrow.png", png(500, sh, cut, kinds=(0,)))
    # 40 pixels high: the third row of 16-pixel icons is incomplete.
    sw, sh, spx = sheet_pixels(16, 3)
    write("sheet16_short.png", png(sw, 40, spx[:sw * 4 * 40], kinds=(0,)))


if __name__ == "__main__":
    main()
