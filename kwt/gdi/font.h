#pragma once
// Fonts that follow the toolkit DPI: each re-creates its GDI font the first
// time it is used after the DPI changed.
#include "foundation/base.h"

#include <windows.h>

class IFont : public virtual IBase {
public:
    // The handle was made for the size (pixels at 96 DPI) at the given DPI.
    IFont(HFONT handle, unsigned int size, unsigned int dpi) : handle(handle), size(size), dpi(dpi) {}
    ~IFont() override;

    // The handle as it stands, without rescaling.
    HFONT getRawHandle() const { return handle; }
    unsigned int getSize() const { return size; }
    unsigned int getDPI() const { return dpi; }

private:
    friend HFONT__* rescaleFont(IFont* font);

    HFONT handle;
    unsigned int size;
    unsigned int dpi;
};

IFont* createFont(int size, bool bold, bool italic, bool fixedPitch, int charset);
IFont* createFont(HFONT__* handle, int size);
IFont* getDefaultGUIFont();
IFont* getDefaultBoldFont();
IFont* getDefaultItalicFont();
IFont* getAnsiFixedFont();
// The font's handle at the current DPI; every selection goes through it.
HFONT__* rescaleFont(IFont* font);
bool isFixedPitch(IFont* font);
