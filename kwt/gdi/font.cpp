/*
 * Builds GDI fonts from a size in pixels at 96 DPI, scaled to the toolkit DPI. The default fonts
 * are made on first request and then shared from file-level slots, while createFont makes a new
 * object for each successful call. An IFont owns its handle and records the DPI it was made for;
 * rescaleFont compares that with the current DPI and swaps the handle when they differ.
 */
#include "kwt/gdi/font.h"

#include <string.h>

#include "foundation/stream.h"
#include "kwt/gdi/dc.h"
#include "kwt/gdi/dpi.h"

namespace {

// The GDI height of a font of this size (pixels at 96 DPI) at the DPI.
int heightFor(unsigned int size, unsigned int dpi) { return (int)(dpi * size) / -96; }

IFont* fontFromStock(int stock, LONG weight, BYTE italic)
{
    LOGFONTW lf;
    memset(&lf, 0, sizeof lf);
    GetObjectW(GetStockObject(stock), sizeof lf, &lf);
    // At 144 DPI the size 11 gives 1584 / -96 = -16, the fraction being dropped. A negative height
    // asks GDI for character height, not cell height.
    lf.lfHeight = heightFor(11, getDPI());
    if (weight)
        lf.lfWeight = weight;
    if (italic)
        lf.lfItalic = italic;
    return new IFont(CreateFontIndirectW(&lf), 11, currentDPIValue());
}

IFont* shared(Reference<IFont>& slot, int stock, LONG weight, BYTE italic)
{
    if (!slot)
        slot = fontFromStock(stock, weight, italic);
    return slot;
}

Reference<IFont> guiFont, boldFont, italicFont, fixedFont;

} // namespace

IFont::~IFont()
{
    if (handle)
        DeleteObject(handle);
}

IFont* createFont(int size, bool bold, bool italic, bool fixedPitch, int charset)
{
    const unsigned int dpi = getDPI();
    HFONT h = CreateFontA(heightFor((unsigned int)size, dpi), 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, italic, FALSE, FALSE,
                          (DWORD)charset, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DRAFT_QUALITY,
                          fixedPitch ? (FIXED_PITCH | FF_MODERN) : VARIABLE_PITCH, 0);
    if (!h) {
        logStream << "CreateFont failed error=" << (uint32_t)GetLastError() << endl;
        return 0;
    }
    return createFont(h, size);
}

// The new object takes over the handle and deletes it in its destructor, so the caller must not
// delete it as well.
IFont* createFont(HFONT__* handle, int size) { return new IFont(handle, (unsigned int)size, currentDPIValue()); }

IFont* getDefaultGUIFont() { return shared(guiFont, DEFAULT_GUI_FONT, 0, 0); }

IFont* getDefaultBoldFont() { return shared(boldFont, DEFAULT_GUI_FONT, FW_BOLD, 0); }

IFont* getDefaultItalicFont() { return shared(italicFont, DEFAULT_GUI_FONT, 0, 1); }

IFont* getAnsiFixedFont() { return shared(fixedFont, ANSI_FIXED_FONT, 0, 0); }

// Scales from the stored size, not from the old height, so rounding does not build up over
// repeated zooming. A rescale deletes the old handle, which leaves a value kept from getRawHandle
// stale.
HFONT__* rescaleFont(IFont* font)
{
    if (!font || !font->handle)
        return 0;
    const unsigned int now = currentDPIValue();
    if (font->dpi != now) {
        logStream << "rescale font " << font->dpi << " to " << now << endl;
        LOGFONTW lf;
        memset(&lf, 0, sizeof lf);
        // Face, weight and style are read back before the delete because the object keeps no copy
        // of them.
        GetObjectW(font->handle, sizeof lf, &lf);
        if (!DeleteObject(font->handle))
            logStream << "font delete failed" << endl;
        lf.lfHeight = heightFor(font->size, now);
        font->handle = CreateFontIndirectW(&lf);
        font->dpi = now;
    }
    return font->handle;
}

bool isFixedPitch(IFont* font)
{
    Reference<IDC> dc = createScreenDC();
    if (!dc || !dc->selectFont(font))
        return false;
    // A wide and a narrow letter measure the same only when the pitch is fixed.
    return dc->getTextSize("W") == dc->getTextSize("i");
}
