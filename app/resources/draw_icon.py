#!/usr/bin/env python3
"""Draws the program icon: a blue rounded tile with a white Z whose strokes
end in two small nodes, at 16, 24, 32, 48 and 256 pixels, written as one
.ico file of 32-bit images (256 as PNG, as the format asks for that size).

usage: draw_icon.py <output.ico>
"""
import struct
import sys
import zlib

SIZES = [16, 24, 32, 48, 256]
SAMPLES = 4  # per axis, for smooth edges


def inside_tile(x, y):
    # A square with rounded corners of radius 0.18, in unit coordinates.
    r = 0.18
    cx = min(max(x, r), 1 - r)
    cy = min(max(y, r), 1 - r)
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r and 0 <= x <= 1 and 0 <= y <= 1


def distance_to_segment(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)
    t = min(max(t, 0.0), 1.0)
    qx, qy = ax + t * dx, ay + t * dy
    return ((px - qx) ** 2 + (py - qy) ** 2) ** 0.5


# The Z: top bar, diagonal, bottom bar; nodes at the diagonal's ends.
STROKES = [(0.26, 0.27, 0.74, 0.27), (0.74, 0.27, 0.26, 0.73), (0.26, 0.73, 0.74, 0.73)]
NODES = [(0.74, 0.27), (0.26, 0.73)]


def colour_at(x, y):
    if not inside_tile(x, y):
        return None
    for nx, ny in NODES:
        d = ((x - nx) ** 2 + (y - ny) ** 2) ** 0.5
        if d <= 0.1:
            return (255, 200, 60)
    width = 0.075
    for ax, ay, bx, by in STROKES:
        if distance_to_segment(x, y, ax, ay, bx, by) <= width:
            return (255, 255, 255)
    # A vertical gradient from a light to a deep blue.
    top, bottom = (70, 150, 230), (20, 60, 150)
    return tuple(int(top[i] + (bottom[i] - top[i]) * y) for i in range(3))


def render(size):
    """Rows top first, each pixel (r, g, b, a)."""
    rows = []
    for py in range(size):
        row = []
        for px in range(size):
            acc = [0, 0, 0]
            hits = 0
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    c = colour_at((px + (sx + 0.5) / SAMPLES) / size, (py + (sy + 0.5) / SAMPLES) / size)
                    if c:
                        hits += 1
                        for i in range(3):
                            acc[i] += c[i]
            if hits:
                row.append(tuple(acc[i] // hits for i in range(3)) + (255 * hits // (SAMPLES * SAMPLES),))
            else:
                row.append((0, 0, 0, 0))
        rows.append(row)
    return rows


def bitmap_image(size, rows):
    header = struct.pack('<IiiHHIIiiII', 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    pixels = b''.join(bytes((b, g, r, a)) for row in reversed(rows) for (r, g, b, a) in row)
    mask_row = ((size + 31) // 32) * 4
    mask = b''.join(
        bytes(
            sum((1 << (7 - bit)) for bit in range(8) if byte * 8 + bit < size and row[byte * 8 + bit][3] == 0)
            for byte in range(mask_row))
        for row in reversed(rows))
    return header + pixels + mask


def png_image(size, rows):
    raw = b''.join(b'\x00' + b''.join(bytes(p) for p in row) for row in rows)

    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data) & 0xFFFFFFFF)

    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', size, size, 8, 6, 0, 0, 0)) +
            chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b''))


def main():
    images = []
    for size in SIZES:
        rows = render(size)
        images.append((size, png_image(size, rows) if size >= 256 else bitmap_image(size, rows)))
    out = struct.pack('<HHH', 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, data in images:
        out += struct.pack('<BBBBHHII', size % 256, size % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    out += b''.join(data for _, data in images)
    with open(sys.argv[1], 'wb') as f:
        f.write(out)


if __name__ == '__main__':
    main()
