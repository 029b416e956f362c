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

// The whole file; sheets are tens of KiB, and a file past the bound is no
// sheet of this program's.
const long SHEET_FILE_LIMIT = 64L << 20;

unsigned char* readSheetFile(FILE* f, uint32_t* size)
{
    *size = 0;
    if (fseek(f, 0, SEEK_END) != 0)
        return 0;
    const long length = ftell(f);
    if (length <= 0 || length > SHEET_FILE_LIMIT || fseek(f, 0, SEEK_SET) != 0)
        return 0;
    unsigned char* bytes = (unsigned char*)malloc((size_t)length);
    if (bytes && fread(bytes, 1, (size_t)length, f) != (size_t)length) {
        free(bytes);
        bytes = 0;
    }
    if (bytes)
        *size = (uint32_t)length;
    return bytes;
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

IconSheet::IconSheet() : width(0), height(0), iconSize(0), pixels(0), encoded(0), encodedSize(0)
{
    memset(&header, 0, sizeof header);
}

IconSheet::~IconSheet() { release(); }

void IconSheet::release()
{
    free(pixels);
    free(encoded);
    pixels = 0;
    encoded = 0;
    encodedSize = 0;
    width = height = iconSize = 0;
}

void IconSheet::load(uint32_t size, const char* localName, const string& downloadedPath)
{
    release();
    FILE* f = openSheet(localName, downloadedPath);
    if (!f)
        return;
    encoded = readSheetFile(f, &encodedSize);
    fclose(f);
    bool good = encoded && readPNGHeader(encoded, encodedSize, &width, &height);
    iconSize = width / ICONS_PER_ROW;
    if (iconSize != size) {
        logStream << "ERROR: sprite png should have 32 icons in a row" << endl;
        good = false;
    }
    if (!good) {
        logStream << "ERROR: loadPNG failed" << endl;
        free(encoded);
        encoded = 0;
        encodedSize = 0;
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

bool IconSheet::decode()
{
    if (pixels || !encoded)
        return pixels != 0;
    unsigned int w = 0, h = 0;
    pixels = decodePNG(encoded, encodedSize, &w, &h);
    free(encoded);
    encoded = 0;
    encodedSize = 0;
    // A later header may have changed the image: the rows must still hold
    // icons of the sheet's size.
    if (pixels && w / ICONS_PER_ROW != iconSize) {
        logStream << "ERROR: sprite png should have 32 icons in a row" << endl;
        free(pixels);
        pixels = 0;
    }
    if (!pixels) {
        logStream << "ERROR: loadPNG failed" << endl;
        return false;
    }
    width = w;
    height = h;
    return true;
}

bool IconSheet::holds(uint32_t index) const
{
    // The whole block must lie inside the sheet, not just its top row: a
    // sheet whose height is not a multiple of the size ends in a part row.
    return (pixels || encoded) && iconSize != 0 && ((uint64_t)(index / ICONS_PER_ROW) + 1) * iconSize <= height;
}

HICON IconSheet::cut(uint32_t index, bool disabled)
{
    if (!holds(index) || !decode() || !holds(index))
        return 0;
    const uint32_t s = iconSize;
    const uint64_t row = index / ICONS_PER_ROW, column = index % ICONS_PER_ROW;
    const size_t bytes = (size_t)s * s * 4;
    unsigned char* image = (unsigned char*)malloc(bytes * 2);
    if (!image)
        return 0;
    unsigned char* mask = image + bytes;
    for (uint32_t y = 0; y < s; ++y) {
        const unsigned char* in = pixels + ((size_t)(row * s + y) * width + column * s) * 4;
        for (uint32_t x = 0; x < s; ++x, in += 4) {
            const size_t at = ((size_t)y * s + x) * 4;
            const unsigned char r = in[0], g = in[1], b = in[2], a = in[3];
            if (disabled) {
                const unsigned char v = (unsigned char)((r + g + b) / 3);
                image[at] = image[at + 1] = image[at + 2] = v;
                image[at + 3] = a / 2;
            } else {
                image[at] = b;
                image[at + 1] = g;
                image[at + 2] = r;
                image[at + 3] = a;
            }
            const unsigned char m = a != 0 ? 0 : 255;
            mask[at] = mask[at + 1] = mask[at + 2] = m;
            mask[at + 3] = 0;
        }
    }

    HDC screen = GetDC(0);
    if (!screen) {
        logStream << "ERROR: loadSpriteIcon could not get ScreenDC" << endl;
        free(image);
        return 0;
    }
    HBITMAP imageBitmap = screenBitmap(screen, header, image);
    HBITMAP maskBitmap = screenBitmap(screen, header, mask);
    ReleaseDC(0, screen);
    free(image);

    HICON icon = 0;
    if (!imageBitmap || !maskBitmap)
        logStream << "ERROR: CreateDIBitmap failed" << endl;
    else
        icon = makeIcon(maskBitmap, imageBitmap);
    if (imageBitmap)
        DeleteObject(imageBitmap);
    if (maskBitmap)
        DeleteObject(maskBitmap);
    return icon;
}

namespace {

// Icons once made are kept by index: the launcher alone asks for one per
// service, most of them the same few.
const uint32_t CACHED_INDEXES = 4096;

// The three sheets of one load, counted: the current set, and every icon made
// from it, hold it. A new login loads a new set; icons of the old one keep
// cutting from their own pixels.
class SheetSet : public IBase {
public:
    SheetSet()
    {
        sheets[0].load(16, "icons16.png", iconSheetPaths[0]);
        sheets[1].load(24, "icons24.png", iconSheetPaths[1]);
        sheets[2].load(32, "icons32.png", iconSheetPaths[2]);
    }

    // The sheet that fills a slot; none fills the 20-pixel one.
    IconSheet* sheetFor(IIcon::Slot slot)
    {
        switch (slot) {
        case IIcon::SLOT16: return &sheets[0];
        case IIcon::SLOT24: return &sheets[1];
        case IIcon::SLOT32: return &sheets[2];
        default: return nullptr;
        }
    }

    IconSheet sheets[3];
};

// An icon of the sheets whose sizes are cut when first drawn: most launcher
// entries are never drawn in more than one size, many never at all, and
// each handle costs the system an icon and two bitmaps.
class SheetIcon : public IIcon {
public:
    SheetIcon(SheetSet* set, uint32_t index, bool disabledLook, IIcon* disabledIcon)
        : IIcon(0, 0, 0, 0, disabledIcon), set(set), index(index), disabledLook(disabledLook)
    {
        static const Slot cutSlots[] = {SLOT16, SLOT24, SLOT32};
        for (Slot slot : cutSlots) {
            if (set->sheetFor(slot)->holds(index))
                deferred |= (unsigned char)(1u << slot);
        }
    }

protected:
    HICON makeHandle(Slot slot) override
    {
        IconSheet* sheet = set->sheetFor(slot);
        if (!sheet)
            return 0;
        HICON made = sheet->cut(index, disabledLook);
        // A disabled look that cannot be made shows the icon's own colours
        // rather than nothing.
        if (!made && disabledLook)
            made = sheet->cut(index, false);
        return made;
    }

private:
    Reference<SheetSet> set;
    const uint32_t index;
    const bool disabledLook;
};

struct Sheets {
    Reference<SheetSet> current;
    vector<Reference<IIcon>> made;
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
    if (!all.current)
        all.current = new SheetSet();
    if (index < all.made.size() && all.made[index])
        return all.made[index].get();
    // The disabled companion goes with icons of the 16-pixel sheet; without
    // it the icon stands for its own disabled look.
    SheetSet* set = all.current.get();
    IIcon* companion = set->sheets[0].holds(index) ? new SheetIcon(set, index, true, nullptr) : nullptr;
    IIcon* icon = new SheetIcon(set, index, false, companion);
    if (index < CACHED_INDEXES) {
        if (all.made.size() <= index)
            all.made.resize(index + 1);
        all.made[index] = icon;
    }
    return icon;
}

void releaseIconSheets()
{
    Sheets& all = sheets();
    all.made.clear();
    all.current = nullptr;
}
