/*
 * Owns a memory context and the bitmap drawn on through it, whose memory the pixel readers access
 * directly.
 */
#include "tests/support/dib_canvas.h"

DibCanvas::DibCanvas(int w, int h) : width(w), height(h), section(nullptr), old(nullptr), bits(nullptr)
{
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = w;
    // The negative height puts the top row first, so pixel() can index by y * width + x.
    info.bmiHeader.biHeight = -h;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    memory = CreateCompatibleDC(nullptr);
    section = CreateDIBSection(memory, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits), nullptr, 0);
    if (section)
        old = SelectObject(memory, section);
}

DibCanvas::~DibCanvas()
{
    if (section) {
        // A bitmap cannot be deleted properly while selected.
        SelectObject(memory, old);
        DeleteObject(section);
    }
    DeleteDC(memory);
}

uint32_t DibCanvas::pixel(int x, int y) const
{
    if (!bits || x < 0 || y < 0 || x >= width || y >= height)
        return 0xFFFFFFFFu;
    // GDI batches drawing; unflushed calls could be absent from the bits.
    GdiFlush();
    // The mask keeps real pixels distinct from 0xFFFFFFFF.
    return bits[y * width + x] & 0xFFFFFF;
}

Color DibCanvas::at(int x, int y) const
{
    uint32_t v = pixel(x, y);
    if (v == 0xFFFFFFFFu)
        return Color(0xFFFFFFFFu);
    return Color((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
}
