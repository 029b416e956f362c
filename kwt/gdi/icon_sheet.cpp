#include "kwt/gdi/icon_sheet.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "foundation/stream.h"
#include "foundation/vector.h"
#include "kwt/png/png_reader.h"

string iconSheetPaths[3];

namespace {

const uint32_t ICONS_PER_ROW = 32;

FILE* openSheet(const char* localName, const string& downloadedPath)
{
    FILE* f = fopen(localName, "rb");
    if (f || downloadedPath.empty())
        return f;
    f = fopen(downloadedPath.c_str(), "rb");
    if (!f)
        logStream << "ERROR: could not open icons file" << endl;
    return f;
}

HBITMAP screenBitmap(HDC screen, BITMAPINFOHEADER const& header, const unsigned char* bits)
{
    return CreateDIBitmap(screen, &header, CBM_INIT, bits, (BITMAPINFO const*)&header, DIB_RGB_COLORS);
}

HICON makeIcon(HBITMAP mask, HBITMAP colour)
{
    ICONINFO info;
    info.fIcon = TRUE;
    info.xHotspot = 0;
    info.yHotspot = 0;
    info.hbmMask = mask;
    info.hbmColor = colour;
    HICON icon = CreateIconIndirect(&info);
    if (!icon)
        logStream << "ERROR: CreateIconIndirect failed error=" << (uint32_t)GetLastError() << endl;
    return icon;
}

} // namespace

IconSheet::IconSheet() : width(0), height(0), iconSize(0), pixels(0) { memset(&header, 0, sizeof header); }

IconSheet::~IconSheet() { release(); }

void IconSheet::release()
{
    free(pixels);
    pixels = 0;
    width = height = iconSize = 0;
}

void IconSheet::load(uint32_t size, const char* localName, const string& downloadedPath)
{
    release();
    FILE* f = openSheet(localName, downloadedPath);
    if (!f)
        return;
    pixels = loadPNG(f, &width, &height);
    fclose(f);
    iconSize = width / ICONS_PER_ROW;
    if (iconSize != size) {
        logStream << "ERROR: sprite png should have 32 icons in a row" << endl;
        free(pixels);
        pixels = 0;
    }
    if (!pixels) {
        logStream << "ERROR: loadPNG failed" << endl;
        return;
    }
    header.biSize = sizeof(BITMAPINFOHEADER);
    header.biWidth = (LONG)size;
    header.biHeight = -(LONG)size;
    header.biPlanes = 1;
    header.biBitCount = 32;
    header.biCompression = BI_RGB;
    header.biSizeImage = 0;
    header.biXPelsPerMeter = 2834;
    header.biYPelsPerMeter = 2834;
    header.biClrUsed = 0;
    header.biClrImportant = 0;
}

void IconSheet::cut(uint32_t index, HICON* icon, HICON* disabled) const
{
    *icon = 0;
    *disabled = 0;
    const uint32_t s = iconSize;
    const uint64_t row = index / ICONS_PER_ROW, column = index % ICONS_PER_ROW;
    // The whole block must lie inside the sheet, not just its top row: a
    // sheet whose height is not a multiple of the size ends in a part row.
    if (!pixels || s == 0 || (row + 1) * s > height)
        return;

    const size_t bytes = (size_t)s * s * 4;
    unsigned char* colour = (unsigned char*)malloc(bytes * 3);
    if (!colour)
        return;
    unsigned char* mask = colour + bytes;
    unsigned char* grey = mask + bytes;
    for (uint32_t y = 0; y < s; ++y) {
        const unsigned char* in = pixels + ((size_t)(row * s + y) * width + column * s) * 4;
        for (uint32_t x = 0; x < s; ++x, in += 4) {
            const size_t at = ((size_t)y * s + x) * 4;
            const unsigned char r = in[0], g = in[1], b = in[2], a = in[3];
            colour[at] = b;
            colour[at + 1] = g;
            colour[at + 2] = r;
            colour[at + 3] = a;
            const unsigned char m = a != 0 ? 0 : 255;
            mask[at] = mask[at + 1] = mask[at + 2] = m;
            mask[at + 3] = 0;
            const unsigned char v = (unsigned char)((r + g + b) / 3);
            grey[at] = grey[at + 1] = grey[at + 2] = v;
            grey[at + 3] = a / 2;
        }
    }

    HDC screen = GetDC(0);
    if (!screen) {
        logStream << "ERROR: loadSpriteIcon could not get ScreenDC" << endl;
        free(colour);
        return;
    }
    HBITMAP colourBitmap = screenBitmap(screen, header, colour);
    HBITMAP maskBitmap = screenBitmap(screen, header, mask);
    HBITMAP greyBitmap = screenBitmap(screen, header, grey);
    ReleaseDC(0, screen);
    free(colour);

    if (!colourBitmap || !maskBitmap) {
        logStream << "ERROR: CreateDIBitmap failed" << endl;
    } else {
        *icon = makeIcon(maskBitmap, colourBitmap);
        if (*icon && greyBitmap)
            *disabled = makeIcon(maskBitmap, greyBitmap);
        if (*icon && !*disabled) {
            DestroyIcon(*icon);
            *icon = 0;
        }
    }
    if (colourBitmap)
        DeleteObject(colourBitmap);
    if (maskBitmap)
        DeleteObject(maskBitmap);
    if (greyBitmap)
        DeleteObject(greyBitmap);
}

namespace {

// Icons once cut are kept by index: the launcher alone asks for one per
// service, most of them the same few, and each cut makes six icon handles.
const uint32_t CACHED_INDEXES = 4096;

struct Sheets {
    bool loaded = false;
    IconSheet sheet16, sheet24, sheet32;
    vector<Reference<IIcon>> cut;
};

Sheets& sheets()
{
    static Sheets instance;
    return instance;
}

} // namespace

IIcon* getIcon(unsigned int index)
{
    Sheets& all = sheets();
    if (!all.loaded) {
        all.sheet16.load(16, "icons16.png", iconSheetPaths[0]);
        all.sheet24.load(24, "icons24.png", iconSheetPaths[1]);
        all.sheet32.load(32, "icons32.png", iconSheetPaths[2]);
        all.loaded = true;
    }
    if (index < all.cut.size() && all.cut[index])
        return all.cut[index].get();
    HICON i16, d16, i24, d24, i32, d32;
    all.sheet16.cut(index, &i16, &d16);
    all.sheet24.cut(index, &i24, &d24);
    all.sheet32.cut(index, &i32, &d32);
    IIcon* alternate = 0;
    if (d16) {
        alternate = new IIcon(d16, 0, d24, d32);
    } else {
        // Without the 16-pixel disabled image there is no companion.
        if (d24)
            DestroyIcon(d24);
        if (d32)
            DestroyIcon(d32);
    }
    IIcon* icon = new IIcon(i16, 0, i24, i32, alternate);
    if (index < CACHED_INDEXES) {
        if (all.cut.size() <= index)
            all.cut.resize(index + 1);
        all.cut[index] = icon;
    }
    return icon;
}

void releaseIconSheets()
{
    Sheets& all = sheets();
    all.sheet16.release();
    all.sheet24.release();
    all.sheet32.release();
    all.cut.clear();
    all.loaded = false;
}
