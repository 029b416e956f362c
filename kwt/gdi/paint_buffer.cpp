#include "kwt/gdi/paint_buffer.h"

namespace {

struct PaintBuffer {
    HBITMAP bitmap = 0;
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;
    bool lent = false;
};

// Windows paint on their one GUI thread, one paint at a time.
PaintBuffer buffer;

bool blacken(HBITMAP bitmap, HDC target, int width, int height)
{
    HDC memory = CreateCompatibleDC(target);
    if (!memory)
        return false;
    HGDIOBJ previous = SelectObject(memory, bitmap);
    const bool done = PatBlt(memory, 0, 0, width, height, BLACKNESS) != 0;
    SelectObject(memory, previous);
    DeleteDC(memory);
    return done;
}

} // namespace

HBITMAP lendPaintBuffer(HDC target, int width, int height)
{
    if (buffer.lent || width <= 0 || height <= 0 || GetObjectType(target) != OBJ_DC)
        return 0;
    const int bits = GetDeviceCaps(target, BITSPIXEL) * GetDeviceCaps(target, PLANES);
    if (buffer.bitmap && (bits != buffer.bitsPerPixel || width > buffer.width || height > buffer.height)) {
        // Grown to both largest sides, so that windows of other shapes
        // take turns with one bitmap.
        if (bits == buffer.bitsPerPixel) {
            width = width > buffer.width ? width : buffer.width;
            height = height > buffer.height ? height : buffer.height;
        }
        DeleteObject(buffer.bitmap);
        buffer = PaintBuffer();
    }
    if (!buffer.bitmap) {
        HBITMAP made = CreateCompatibleBitmap(target, width, height);
        if (!made)
            return 0;
        buffer.bitmap = made;
        buffer.width = width;
        buffer.height = height;
        buffer.bitsPerPixel = bits;
    } else if (!blacken(buffer.bitmap, target, width, height)) {
        // What the last paint left must not show through.
        return 0;
    }
    buffer.lent = true;
    return buffer.bitmap;
}

void returnPaintBuffer(HBITMAP bitmap)
{
    if (bitmap && bitmap == buffer.bitmap)
        buffer.lent = false;
}
