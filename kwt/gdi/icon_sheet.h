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
    // one; a failure leaves the sheet without pixels.
    void load(uint32_t size, const char* localName, const string& downloadedPath);
    void release();
    // The icon at the index and its disabled look; both null unless every
    // step succeeded.
    void cut(uint32_t index, HICON* icon, HICON* disabled) const;

    bool hasPixels() const { return pixels != 0; }
    uint32_t getIconSize() const { return iconSize; }

private:
    IconSheet(const IconSheet&) = delete;
    IconSheet& operator=(const IconSheet&) = delete;

    BITMAPINFOHEADER header;
    uint32_t width;
    uint32_t height;
    uint32_t iconSize;
    unsigned char* pixels;
};

// Full paths of the device's "icons.png", "icons24.png" and "icons32.png" as
// the application stored them; empty when the device has none.
extern string iconSheetPaths[3];

// The program's icon for an index of the sheets (never null; slots of sizes
// whose sheet gave nothing stay null). One index gives one shared icon until
// the sheets are released.
IIcon* getIcon(unsigned int index);
// Frees the sheets; the next getIcon loads them again.
void releaseIconSheets();
