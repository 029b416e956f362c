/*
 * Turns palette bitmap resources into masked icons that match the Windows colour scheme.
 * loadIconFromBitmap looks up one resource per icon size, and iconFromResource hands the locked
 * bytes to iconFromBitmapBytes. There the header and sizes are checked first, then the transparent
 * palette index is found, the palette is recoloured, and a colour bitmap and a one-bit mask are
 * built and joined into an icon. The system colours are read during the load, so an icon already
 * made keeps the colours of that moment.
 */
#include "kwt/gdi/icon_from_bitmap.h"

#include <stdlib.h>
#include <string.h>

#include "foundation/assertion.h"
#include "foundation/base.h"
#include "foundation/stream.h"
#include "kwt/gdi/icon.h"

// Invariants of the resource reader: the header, the colour table and every
// row lie inside the resource's size, and every pixel index is checked
// against the table before it is used.

namespace {

bool sameColour(RGBQUAD const& q, int r, int g, int b) { return q.rgbRed == r && q.rgbGreen == g && q.rgbBlue == b; }

// Copied channel by channel because a COLORREF holds red in its lowest byte while an RGBQUAD
// starts with blue.
RGBQUAD fromColorRef(COLORREF c)
{
    RGBQUAD q;
    q.rgbRed = GetRValue(c);
    q.rgbGreen = GetGValue(c);
    q.rgbBlue = GetBValue(c);
    q.rgbReserved = 0;
    return q;
}

// Scales a channel so that 192 becomes exactly the given light value. With light 227, 100 becomes
// 22700 / 192 = 118; with light 255, 200 would become 265 and is capped at 255.
BYTE lightened(BYTE c, BYTE light)
{
    const unsigned int v = (unsigned int)c * light / 192;
    return (BYTE)(v > 255 ? 255 : v);
}

// The chain replaces an entry at most once, so a system colour that happens to equal a later key
// is not mapped again. The marker 255,192,192 turns black because masked drawing combines the
// colour bitmap with the screen by XOR, and black leaves the background unchanged.
void recolour(RGBQUAD* table, uint32_t count)
{
    const RGBQUAD light = fromColorRef(GetSysColor(COLOR_3DLIGHT));
    for (uint32_t i = 0; i < count; ++i) {
        RGBQUAD& q = table[i];
        if (sameColour(q, 0, 0, 0))
            q = fromColorRef(GetSysColor(COLOR_WINDOWTEXT));
        else if (sameColour(q, 64, 64, 64))
            q = fromColorRef(GetSysColor(COLOR_3DDKSHADOW));
        else if (sameColour(q, 128, 128, 128))
            q = fromColorRef(GetSysColor(COLOR_BTNSHADOW));
        else if (sameColour(q, 255, 255, 255))
            q = fromColorRef(GetSysColor(COLOR_WINDOW));
        else if (sameColour(q, 255, 192, 192))
            q = fromColorRef(RGB(0, 0, 0));
        else {
            q.rgbRed = lightened(q.rgbRed, light.rgbRed);
            q.rgbGreen = lightened(q.rgbGreen, light.rgbGreen);
            q.rgbBlue = lightened(q.rgbBlue, light.rgbBlue);
        }
    }
}

// Four-bit rows hold two pixels a byte with the left one in the high half: byte 0x3A gives index 3
// for even x and 10 for odd x.
uint32_t pixelIndex(const unsigned char* row, uint32_t x, uint32_t bits)
{
    if (bits == 8)
        return row[x];
    const unsigned char pair = row[x / 2];
    return (x % 2 == 0) ? pair >> 4 : pair & 0x0F;
}

} // namespace

HICON iconFromBitmapBytes(const unsigned char* bytes, uint32_t size, int id)
{
    BITMAPINFOHEADER header;
    if (size < sizeof header) {
        logStream << "ERROR: bad bmp format id=" << id << endl;
        return 0;
    }
    memcpy(&header, bytes, sizeof header);
    // A longer header moves the colour table further back, so its own size is used; a size below
    // the plain header's is raised to it.
    const uint32_t headerSize = header.biSize < sizeof header ? (uint32_t)sizeof header : header.biSize;
    // Only positive heights pass, since the row arithmetic below expects bottom-up storage. The
    // 4096 limit also keeps rowBytes * height and the mask size small enough not to overflow.
    if (header.biPlanes != 1 || (header.biBitCount != 4 && header.biBitCount != 8) || header.biCompression != BI_RGB ||
        header.biWidth <= 0 || header.biHeight <= 0 || header.biWidth > 4096 || header.biHeight > 4096) {
        logStream << "ERROR: bad bmp format id=" << id << endl;
        logStream << "biPlanes=" << (uint32_t)header.biPlanes << ", biBitCount=" << (uint32_t)header.biBitCount
                  << ", biCompression=" << (uint32_t)header.biCompression << endl;
        return 0;
    }
    const uint32_t bits = header.biBitCount;
    const uint32_t width = (uint32_t)header.biWidth, height = (uint32_t)header.biHeight;
    const uint32_t maxColours = bits == 8 ? 256 : 16;
    // Zero in biClrUsed means a full table for the bit depth.
    const uint32_t colours = header.biClrUsed ? header.biClrUsed : maxColours;
    // Rows are padded to four bytes: 17 pixels at 4 bits need 9 bytes and take 12.
    const uint32_t rowBytes = ((bits == 8 ? width : (width + 1) / 2) + 3) & ~3u;
    // The sum is done in 64 bits because biSize comes from the resource and could wrap a 32-bit
    // total. A 16x16 image at 4 bits with a full table needs 40 + 64 + 8 * 16 = 232 bytes.
    const uint64_t tableEnd = (uint64_t)headerSize + (uint64_t)colours * 4;
    // This check must come before the copy below: it bounds both the read from the resource and
    // the write into the 256-entry table.
    if (colours > maxColours || tableEnd + (uint64_t)rowBytes * height > size) {
        logStream << "ERROR: bad bmp format id=" << id << endl;
        return 0;
    }
    RGBQUAD table[256];
    memcpy(table, bytes + headerSize, colours * 4);
    const unsigned char* rows = bytes + tableEnd;

    // The search has to run before recolour, which overwrites the marker colour. The first match
    // wins, and without a match index 0 is the transparent one.
    uint32_t transparent = 0;
    for (uint32_t i = 0; i < colours; ++i) {
        if (sameColour(table[i], 255, 192, 192)) {
            transparent = i;
            break;
        }
    }
    recolour(table, colours);

    // GDI expects the colour table directly behind the header, so both sit in one struct.
    struct {
        BITMAPINFOHEADER header;
        RGBQUAD colors[256];
    } info;
    memset(&info, 0, sizeof info);
    info.header = header;
    // Any longer header was left behind with the copy, so the size must be the plain one or GDI
    // would look for the table in the wrong place.
    info.header.biSize = sizeof(BITMAPINFOHEADER);
    info.header.biClrUsed = colours;
    memcpy(info.colors, table, colours * 4);

    HDC screen = GetDC(0);
    if (!screen) {
        logStream << "ERROR: loadIconFromBitmap could not get ScreenDC" << endl;
        return 0;
    }
    HBITMAP colour = CreateDIBitmap(screen, &info.header, CBM_INIT, rows, (BITMAPINFO*)&info, DIB_RGB_COLORS);
    ReleaseDC(0, screen);
    if (!colour) {
        logStream << "ERROR: CreateDIBitmap failed" << endl;
        return 0;
    }

    // CreateBitmap wants even row lengths; rows go top-down, so the last
    // row in memory comes first. Indices outside the table are opaque.
    const uint32_t maskRow = ((width + 7) / 8 + 1) & ~1u;
    // Zeroed memory means opaque, so only transparent pixels need a write. A width of 20 needs 3
    // bytes a row and gets 4.
    unsigned char* maskBits = (unsigned char*)calloc((size_t)maskRow * height, 1);
    HBITMAP mask = 0;
    if (maskBits) {
        for (uint32_t y = 0; y < height; ++y) {
            const unsigned char* row = rows + (size_t)(height - 1 - y) * rowBytes;
            for (uint32_t x = 0; x < width; ++x) {
                // A set mask bit keeps the screen pixel. The leftmost pixel is the highest bit, so
                // x = 10 sets 0x20 in the row's second byte.
                if (pixelIndex(row, x, bits) == transparent)
                    maskBits[(size_t)y * maskRow + x / 8] |= (unsigned char)(0x80 >> (x % 8));
            }
        }
        mask = CreateBitmap((int)width, (int)height, 1, 1, maskBits);
        free(maskBits);
    }
    if (!mask) {
        logStream << "ERROR: CreateMaskBitmap failed" << endl;
        DeleteObject(colour);
        return 0;
    }
    ICONINFO iconInfo;
    iconInfo.fIcon = TRUE;
    iconInfo.xHotspot = 0;
    iconInfo.yHotspot = 0;
    iconInfo.hbmMask = mask;
    iconInfo.hbmColor = colour;
    HICON icon = CreateIconIndirect(&iconInfo);
    if (!icon)
        logStream << "ERROR: CreateIconIndirect failed error=" << (uint32_t)GetLastError() << endl;
    // CreateIconIndirect copies both bitmaps, so they are deleted here whether or not the icon was
    // made.
    DeleteObject(mask);
    DeleteObject(colour);
    return icon;
}

namespace {

// A missing required image is a defect of the build itself: the assertion
// stop, at the fixed line its text has always named.
void missingRequired(int id)
{
    logStream << "ERROR: Bitmap not found id=" << id << ", error=" << (uint32_t)GetLastError() << endl;
    ZV_ASSERT_LINE("kwt/gdi", 198, false);
}

// Returns null when the resource is missing or its bytes are rejected, but the required flag
// matters only for a missing one. The locked memory belongs to the module and is not freed here.
HICON iconFromResource(HINSTANCE instance, int id, bool required)
{
    HRSRC found = FindResourceA(instance, MAKEINTRESOURCEA(id), (LPCSTR)RT_BITMAP);
    HGLOBAL loaded = 0;
    const void* locked = 0;
    if (found) {
        loaded = LoadResource(instance, found);
        if (!loaded)
            logStream << "ERROR: LoadResource failed error=" << (uint32_t)GetLastError() << endl;
    }
    if (loaded) {
        locked = LockResource(loaded);
        if (!locked)
            logStream << "ERROR: could not lock bitmap error=" << (uint32_t)GetLastError() << endl;
    }
    if (!locked) {
        if (required)
            missingRequired(id);
        return 0;
    }
    // Bitmap resources are stored without the file header, so the bytes start at the
    // BITMAPINFOHEADER the parser expects.
    return iconFromBitmapBytes((const unsigned char*)locked, SizeofResource(instance, found), id);
}

} // namespace

IIcon* loadIconFromBitmap(HINSTANCE__* instance, int id, int disabledId)
{
    HICON h16 = iconFromResource(instance, id, true);
    if (!h16)
        return 0;
    // Passing 0 as the companion's own disabled id ends the recursion after one level. If the
    // companion comes back null, getDisabled falls back to the icon itself.
    IIcon* disabled = disabledId ? loadIconFromBitmap(instance, disabledId, 0) : 0;
    // For id 200 the larger images are looked up as 1200, 2200 and 3200; a missing one leaves its
    // slot null, and getHandle(size) passes over it.
    return new IIcon(h16, iconFromResource(instance, id + 1000, false), iconFromResource(instance, id + 2000, false),
                     iconFromResource(instance, id + 3000, false), disabled);
}
