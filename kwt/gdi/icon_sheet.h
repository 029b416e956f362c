#pragma once
// Icon sheets: PNG images of 32 icons a row, one per icon size, from which
// the program's icons are cut.
#include <stdint.h>
#include <windows.h>

#include "foundation/string.h"
#include "kwt/gdi/icon.h"

class IconSheet {
public:
    IconSheet();
    ~IconSheet();

    // Reads the local file from the working directory, else the downloaded
    // one, and checks its header; a failure leaves the sheet empty. The
    // pixels are decoded when the first icon is cut: a session draws most
    // icons at one size, and the other sheets are never needed.
    void load(uint32_t size, const char* localName, const string& downloadedPath);
    void release();
    // Whether the sheet has (or, not yet decoded, promises) pixels for the
    // whole icon at the index.
    bool holds(uint32_t index) const;
    // The icon at the index, in its own colours or in the disabled look
    // (grey, half transparent); null when a step failed. The first cut
    // decodes the sheet; a sheet that does not decode is empty from then on.
    HICON cut(uint32_t index, bool disabled);

    bool hasPixels() const { return pixels != 0; }
    uint32_t getIconSize() const { return iconSize; }

private:
    IconSheet(const IconSheet&) = delete;
    IconSheet& operator=(const IconSheet&) = delete;

    bool decode();

    BITMAPINFOHEADER header;
    uint32_t width;
    uint32_t height;
    uint32_t iconSize;
    unsigned char* pixels;
    // The file's bytes from the load until they are decoded.
    unsigned char* encoded;
    uint32_t encodedSize;
};

// Full paths of the device's "icons.png", "icons24.png" and "icons32.png" as
// the application stored them; empty when the device has none.
extern string iconSheetPaths[3];

// The program's icon for an index of the sheets (never null; slots of sizes
// whose sheet gave nothing stay null). One index gives one shared icon until
// the sheets are released. Each size, and its disabled look, is cut when
// first drawn; an icon keeps the sheets it came from until it goes.
IIcon* getIcon(unsigned int index);
// Lets go of the sheets; the next getIcon loads them again.
void releaseIconSheets();
